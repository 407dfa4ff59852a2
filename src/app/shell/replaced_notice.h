#pragma once

#include <QString>

#include <string>
#include <vector>

// The message that tells the user which of their changes gave way to a newer version
// from another device: up to three records by name, the rest counted.
class ReplacedNotice {
public:
    static QString text(const std::vector<std::string>& labels);
};
