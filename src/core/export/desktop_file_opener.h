#pragma once

#include "core/export/file_opener.h"

// Hands the file to the desktop as a local file address, so that neither a command
// interpreter nor the path's characters decide what runs.
class DesktopFileOpener : public FileOpener {
public:
    void open(const std::string& path) override;
};
