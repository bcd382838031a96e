#pragma once

#include "FileCopier.h"
#include "LinuxMountTable.h"
#include "LinuxVolumeInfo.h"
#include "PlatformServices.h"

// The real Linux services, owned by a program's main() for the whole run.
class LinuxPlatform {
public:
    PlatformServices Services() { return {mounts_, volumes_, copier_}; }

private:
    LinuxMountTable mounts_;
    LinuxVolumeInfo volumes_;
    FileCopier copier_;
};
