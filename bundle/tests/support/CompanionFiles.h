#pragma once

#include "FileOperations.h"
#include "bridge/IFileOperations.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace brivan::bundle::test {

// The companion's own file work, carried out in this process: what the bundle writer gets from the
// real companion, without the connection. Every call is recorded; a test may run code before a
// call (to fail it, or to change the file system under the writer).
class CompanionFiles : public xd::IFileOperations {
public:
    struct Call {
        QString action; // "copy-all", "move-all" or "move"
        QStringList sources;
        QString target;
    };

    CompanionFiles(const QString &outputFolder, const QString &temporaryRoot)
        : m_files(companion::PathGuard(outputFolder, temporaryRoot)) {}

    // Runs before every call, with the call; may throw to fail it.
    std::function<void(const Call &)> before;

    const std::vector<Call> &Calls() const { return m_calls; }

    QCoro::Task<> CopyAll(QStringList sources, QString targetFolder) override {
        Record({"copy-all", sources, targetFolder});
        m_files.CopyAll(sources, targetFolder);
        co_return;
    }
    QCoro::Task<> MoveAll(QStringList sources, QString targetFolder) override {
        Record({"move-all", sources, targetFolder});
        m_files.MoveAll(sources, targetFolder);
        co_return;
    }
    QCoro::Task<> Move(QString source, QString target) override {
        Record({"move", {source}, target});
        m_files.Move(source, target);
        co_return;
    }

private:
    void Record(Call call) {
        m_calls.push_back(call);
        if (before) {
            before(m_calls.back());
        }
    }

    companion::FileOperations m_files;
    std::vector<Call> m_calls;
};

} // namespace brivan::bundle::test
