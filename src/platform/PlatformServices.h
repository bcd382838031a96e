#pragma once

class FileCopier;
class MountTable;
class VolumeInfoProvider;

// The system services a program works with: the mount table, the volume questions and the
// copier. Each program's main() builds the real ones once and hands them down; tests hand
// in fakes.
struct PlatformServices {
    const MountTable &Mounts;
    const VolumeInfoProvider &Volumes;
    FileCopier &Copier;
};
