#pragma once

#include <string>

// The outcome of a tag rewrite: ok, or a one-line reason why the file was left as it was.
struct TagWriteResult {
    bool ok = true;
    std::string error;

    static TagWriteResult success() { return {}; }
    static TagWriteResult failure(std::string reason) { return {false, std::move(reason)}; }
    explicit operator bool() const { return ok; }
};
