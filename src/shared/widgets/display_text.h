#pragma once

#include <QDate>
#include <QFontMetrics>
#include <QString>

#include <exception>
#include <optional>
#include <string>

// The text form of a failure: for a failure of the drive or a file, the program's plain
// words with the technical text as a details line; else what() of a standard exception,
// "Unknown error" otherwise.
QString errorText(std::exception_ptr error);

// A message in two parts, told as one text: the plain words, then (when there are any) a
// line "Details: ..." that banners and toasts show smaller.
struct MessageParts {
    QString plain;
    QString details;
};
QString withDetails(const QString& plain, const QString& details);
MessageParts messageParts(const QString& text);

// "<done>, but <not done>. <why>", the why told as `errorText` tells it.
QString partlyDone(const QString& done, const QString& notDone, std::exception_ptr why);

// A failure's text for the user: a leading "Exception: ", then "Bad state: ", then
// "FormatException: " are each removed once, when the text left so far starts with them.
QString cleanError(const QString& text);
QString cleanError(const std::exception& error);
QString cleanError(std::exception_ptr error);

// A stored date or time stamp for display as "d MMM yyyy" on the local calendar;
// "" for none or empty text, and text that is no ISO date comes back unchanged.
QString fmtDate(const std::optional<QString>& text);
QString fmtDate(const std::optional<std::string>& text);
QString fmtDate(const char* text);

// A file's path has no space to wrap at: an invisible break after each separator of a
// long word lets it wrap whole instead of being cut. Words and figures are left as they are.
QString withPathBreaks(const QString& text);

// The text cut at its end with "…" to fit the width, never inside a number, a code or a
// date: one that does not fit whole goes with the rest of the cut.
QString elidedAtEnd(const QFontMetrics& metrics, const QString& text, int width);

// A figure or a date that wrapping text keeps on one line: its blanks do not break.
QString unbroken(QString text);

// A date as stored: "yyyy-MM-dd".
QString isoDate(const QDate& date);
