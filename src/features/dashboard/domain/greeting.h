#pragma once

#include <QString>

#include <optional>
#include <string>

// The dashboard's title: the greeting of the local hour and, when the user has a
// name, ", " and its first word.
QString greeting(int localHour, const std::optional<std::string>& userName);
