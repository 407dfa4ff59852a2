/*
 * Turns failures, stored dates and long texts into strings for display. A failure travels as one
 * string in which a marker parts the plain words from the details: withDetails joins them,
 * messageParts splits them at the first marker, and the error functions build on that form. The
 * remaining functions format dates or control where a text is cut or wrapped.
 */
#include "shared/widgets/display_text.h"

#include "core/session/plain_failure.h"
#include "core/utils/iso_time.h"

#include <QLocale>
#include <QRegularExpression>

#include <chrono>

namespace {

const QString detailsMark = "\nDetails: ";

} // namespace

QString withDetails(const QString& plain, const QString& details) {
    return details.isEmpty() ? plain : plain + detailsMark + details;
}

MessageParts messageParts(const QString& text) {
    const qsizetype mark = text.indexOf(detailsMark);
    if (mark < 0)
        return {text, {}};
    return {text.left(mark), text.mid(mark + detailsMark.size())};
}

QString partlyDone(const QString& done, const QString& notDone, std::exception_ptr why) {
    // Split first, so the details stay last: "Saved", "not sent" and a reason "Offline" with
    // details "code 5" give "Saved, but not sent. Offline", then the details line.
    const MessageParts reason = messageParts(errorText(std::move(why)));
    return withDetails(done + ", but " + notDone + ". " + reason.plain, reason.details);
}

QString errorText(std::exception_ptr error) {
    if (const auto told = PlainFailure::of(error))
        return withDetails(QString::fromStdString(told->plain), QString::fromStdString(told->details));
    // Rethrowing is how the type inside the pointer is reached; a null pointer skips it and ends
    // at "Unknown error".
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
    }
    return "Unknown error";
}

QString cleanError(const QString& text) {
    QString cleaned = text;
    // The order counts: "Exception: Bad state: x" becomes "x", but "Bad state: Exception: x" keeps
    // "Exception: x".
    for (const QString prefix : {"Exception: ", "Bad state: ", "FormatException: "}) {
        if (cleaned.startsWith(prefix))
            cleaned.remove(0, prefix.size());
    }
    return cleaned;
}

QString cleanError(const std::exception& error) { return cleanError(QString::fromUtf8(error.what())); }

QString cleanError(std::exception_ptr error) { return cleanError(errorText(error)); }

QString fmtDate(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return "";
    const auto moment = IsoTime::parseLocal(*text);
    if (!moment)
        return QString::fromStdString(*text);
    // Floor drops the time of day and goes to the earlier day before 1970 too.
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(*moment)};
    const QDate date(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                     static_cast<int>(static_cast<unsigned>(day.day())));
    // The fixed locale keeps month names English whatever the system's language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, "d MMM yyyy");
}

QString fmtDate(const std::optional<QString>& text) {
    if (!text)
        return "";
    return fmtDate(std::optional<std::string>(text->toStdString()));
}

QString fmtDate(const char* text) { return fmtDate(std::optional<std::string>(text ? text : "")); }

QString isoDate(const QDate& date) { return date.toString("yyyy-MM-dd"); }

QString elidedAtEnd(const QFontMetrics& metrics, const QString& text, int width) {
    // A date, or a word with a digit in it: an amount, a quantity, a code.
    static const QRegularExpression number(R"(\d{1,2}[ \x{00A0}][A-Z][a-z]{2}[ \x{00A0}]\d{4}|\S*\d\S*)");
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    if (shown == text || !shown.endsWith(QChar(0x2026)))
        return shown;
    const QString kept = shown.chopped(1);
    if (!text.startsWith(kept))
        return shown;
    // Looks for a number the cut falls inside: "Paid 12500" cut to "Paid 125…" keeps 8 characters,
    // between 5 and 10, so "Paid …" is returned. A cut exactly at a number's edge stands.
    for (auto numbers = number.globalMatch(text); numbers.hasNext();) {
        const QRegularExpressionMatch found = numbers.next();
        if (found.capturedStart() < kept.size() && kept.size() < found.capturedEnd())
            return text.left(found.capturedStart()) + QChar(0x2026);
    }
    return shown;
}

QString unbroken(QString text) {
    return text.replace(QChar(' '), QChar(QChar::Nbsp));
}

QString withPathBreaks(const QString& text) {
    static const QRegularExpression longWord(R"(\S{25,})");
    // The lookahead gives a separator at the end of a word no break.
    static const QRegularExpression separator(R"(([/\\._-])(?=\S))");
    QString shown;
    qsizetype done = 0;
    for (auto words = longWord.globalMatch(text); words.hasNext();) {
        const QRegularExpressionMatch word = words.next();
        shown += text.mid(done, word.capturedStart() - done);
        // The break is a real zero-width character, so the result is for display and no longer
        // equals the path.
        shown += word.captured().replace(separator, QString("\\1") + QChar(0x200B));
        done = word.capturedEnd();
    }
    return shown + text.mid(done);
}
