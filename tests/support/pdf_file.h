/*
 * Saves PDF bytes to disk, then answers questions about them by running command-line tools on that
 * file. The constructor writes the file first, and each query starts a new process through run()
 * on the stored path, so an answer reflects what is on disk at that moment. Most queries hand back
 * the tool's raw output, while words() parses it into positions.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <string>
#include <vector>

// A PDF written to disk and read back with the qpdf and poppler command-line tools.
class PdfFile {
public:
    struct Output {
        // Stays -1 when the tool did not finish in time or crashed, which tells that apart from an
        // exit code of its own.
        int exitCode = -1;
        std::string text;
    };

    // One word as poppler finds it, in points from the page's top left corner.
    struct Word {
        std::string text;
        int page = 0;
        double left = 0;
        double top = 0;
        double width = 0;
    };

    PdfFile(const std::vector<unsigned char>& bytes, const QString& path) : _path(path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

    const QString& path() const { return _path; }

    // The text in the order it was drawn.
    std::string text() const { return run("pdftotext", {"-raw", "-enc", "UTF-8", _path, "-"}).text; }
    std::string info() const { return run("pdfinfo", {"-isodates", _path}).text; }
    std::string fonts() const { return run("pdffonts", {_path}).text; }
    std::string images() const { return run("pdfimages", {"-list", _path}).text; }
    Output check() const { return run("qpdf", {"--check", _path}); }
    // Renders every page as "<name without .pdf>-<n>.png" beside the file.
    Output renderPng(int dpi) const {
        return run("pdftoppm", {"-png", "-r", QString::number(dpi), _path, _path.chopped(4)});
    }

    std::vector<Word> words() const {
        const QString html =
            QString::fromStdString(run("pdftotext", {"-bbox", "-enc", "UTF-8", _path, "-"}).text);
        // Matches either a page's opening tag or a whole word; captures 1 to 4 are left, top,
        // right and text.
        static const QRegularExpression pattern(
            R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
        std::vector<Word> result;
        int page = 0;
        for (const auto& match : pattern.globalMatch(html)) {
            if (match.captured(0).startsWith("<page")) {
                // Counted before the page's words are met, so the first page is 1.
                ++page;
                continue;
            }
            // Width is right minus left: xMin 72 and xMax 100.5 give 28.5.
            const double left = match.captured(1).toDouble();
            result.push_back({match.captured(4).toStdString(), page, left, match.captured(2).toDouble(),
                              match.captured(3).toDouble() - left});
        }
        return result;
    }

    static Output run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        // Also false when the program cannot be started; both cases give exit code -1 and empty
        // text.
        if (!process.waitForFinished(30000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString()};
    }

private:
    QString _path;
};
