#pragma once

#include "core/export/file_export.h"
#include "core/export/file_opener.h"
#include "core/export/message_area.h"
#include "shared/screen_context.h"
#include "support/fake_file_dialogs.h"

#include <QStringList>

// What a screen is handed besides the application context, for tests: file dialogs
// that answer as the test says, a file export that opens and shows nothing, and a way
// to another page that only notes where the screen asked to go.
struct ScreenSeams {
    class NoOpener : public FileOpener {
    public:
        void open(const std::string&) override {}
    };
    class NoMessages : public MessageArea {
    public:
        void show(FloatingMessage) override {}
    };

    ScreenContext screensFor(AppContext& context, const Clock& clock) {
        return ScreenContext{context, dialogs, files, clock, [this](const QString& path) { visited.append(path); }};
    }

    FakeFileDialogs dialogs;
    NoOpener opener;
    NoMessages messages;
    FileExport files{dialogs, opener, messages};
    QStringList visited;
};
