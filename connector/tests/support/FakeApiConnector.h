/*
 * Stands in for the server so that an export can run without a network. Both UploadBundle
 * overloads append an Upload to m_uploads and then return what answer makes of that record, so a
 * test sets answer before the export starts and reads Uploads() afterwards, in call order. The
 * other task-returning overrides go through No(), which throws at the call itself, so code that
 * strays beyond uploading stops right there.
 */
#pragma once

#include "api/IApiConnector.h"
#include "core/NotImplementedException.h"

#include <functional>
#include <vector>

namespace brivan::xd::test {

// The web API as far as the export uses it: uploads are recorded and answered by a function of the
// test (a design named after the artboard by default). Every other operation throws.
class FakeApiConnector : public client::IApiConnector {
public:
    // One recorded call, holding the arguments just as the export passed them.
    struct Upload {
        client::BundleRequest bundle;
        QString filePath;
        // Tells which overload was called: true for the one that takes a stop token, so a test can
        // check that the export passed one on.
        bool withCancellation = false;
    };

    // Answers an upload; may throw to fail it.
    std::function<std::shared_ptr<client::DesignInfoBase>(const Upload &)> answer = [](const Upload &upload) {
        // An upload for artboard "a1" named "Home" gives a design with Id "design-a1" and Name
        // "Home", so a test can trace each design back to its artboard.
        auto design = std::make_shared<client::DesignInfo>();
        design->Id = "design-" + upload.bundle.ArtboardId;
        design->Name = upload.bundle.Name;
        return design;
    };

    // A reference to the live list: a later upload may move its elements, so copy what must
    // outlast the next call.
    const std::vector<Upload> &Uploads() const { return m_uploads; }

    QCoro::Task<std::shared_ptr<client::DesignInfoBase>> UploadBundle(client::BundleRequest bundle,
                                                                      QString filePath) override {
        // Recorded before answer runs, so an upload that answer fails by throwing still shows in
        // Uploads(). The exception then reaches the caller when it awaits the task.
        m_uploads.push_back({std::move(bundle), std::move(filePath), false});
        // answer gets a reference into m_uploads; it must not start another upload on this fake
        // and then go on using that reference, as the vector may have grown and moved.
        co_return answer(m_uploads.back());
    }
    QCoro::Task<std::shared_ptr<client::DesignInfoBase>>
    UploadBundle(client::BundleRequest bundle, QString filePath, std::stop_token) override {
        // The token itself is not looked at: a stop request changes neither the record nor the
        // answer.
        m_uploads.push_back({std::move(bundle), std::move(filePath), true});
        co_return answer(m_uploads.back());
    }

    // Returns a fixed loopback address instead of throwing, so code that merely reads the base
    // address keeps working.
    QString BaseUrl() const override { return QStringLiteral("http://127.0.0.1:1"); }
    // Returns no task, so it throws directly rather than through No().
    void SetAuthProvider(std::shared_ptr<client::IAuthProvider>) override { throw NotImplementedException(); }
    QCoro::Task<client::DataResponse<client::UserToken>> Authorize(QString, QString) override {
        return No<client::DataResponse<client::UserToken>>();
    }
    QCoro::Task<client::DataResponse<client::UserToken>> GetAccessTokenByRefreshToken(QString) override {
        return No<client::DataResponse<client::UserToken>>();
    }
    QCoro::Task<QString> PrepareUrlForSso(QString) override { return No<QString>(); }
    QCoro::Task<client::DataResponse<client::ApiHealthStatus>> Test() override {
        return No<client::DataResponse<client::ApiHealthStatus>>();
    }
    QCoro::Task<client::DataResponse<client::Account>> CurrentAccount() override {
        return No<client::DataResponse<client::Account>>();
    }
    QCoro::Task<client::DataResponse<client::PluginVersion>> GetLastVersion() override {
        return No<client::DataResponse<client::PluginVersion>>();
    }
    QCoro::Task<client::DataResponse<std::vector<client::Notification>>> GetNotifications() override {
        return No<client::DataResponse<std::vector<client::Notification>>>();
    }
    QCoro::Task<client::DataResponse<std::vector<client::ProjectInfo>>> ListProjects() override {
        return No<client::DataResponse<std::vector<client::ProjectInfo>>>();
    }
    QCoro::Task<client::DataResponse<client::ProjectInfo>> GetProject(QString) override {
        return No<client::DataResponse<client::ProjectInfo>>();
    }
    QCoro::Task<client::DataResponse<std::vector<client::User>>> GetProjectUsers(QString) override {
        return No<client::DataResponse<std::vector<client::User>>>();
    }
    QCoro::Task<client::DataResponse<std::vector<client::DesignInfo>>> GetProjectDesigns(QString) override {
        return No<client::DataResponse<std::vector<client::DesignInfo>>>();
    }
    QCoro::Task<client::DataResponse<client::Project::Invitees>> GetProjectInvitees(QString) override {
        return No<client::DataResponse<client::Project::Invitees>>();
    }
    QCoro::Task<client::DataResponse<client::Project::Invite>> ProjectInvite(QString, QStringList) override {
        return No<client::DataResponse<client::Project::Invite>>();
    }
    QCoro::Task<client::DataResponse<client::ProjectInfo>>
    CreateProject(client::ProjectCreateModel) override {
        return No<client::DataResponse<client::ProjectInfo>>();
    }
    QCoro::Task<client::DataResponse<client::DesignInfo>> GetDesign(QString) override {
        return No<client::DataResponse<client::DesignInfo>>();
    }
    QCoro::Task<client::DataResponse<std::vector<client::Spot>>> GetSpots(QString) override {
        return No<client::DataResponse<std::vector<client::Spot>>>();
    }
    QCoro::Task<client::DataResponse<client::Spot>> AddSpot(client::Spot) override {
        return No<client::DataResponse<client::Spot>>();
    }
    QCoro::Task<client::DataResponse<std::vector<client::Message>>> GetMessages(QString) override {
        return No<client::DataResponse<std::vector<client::Message>>>();
    }
    QCoro::Task<client::DataResponse<client::Message>> SendMessage(QString, QString) override {
        return No<client::DataResponse<client::Message>>();
    }
    QCoro::Task<QString> DownloadFile(client::DesignInfoBase, QString) override { return No<QString>(); }
    QCoro::Task<QString> DownloadBundleFile(client::DesignInfoBase, QString) override {
        return No<QString>();
    }
    QCoro::Task<client::DataResponse<client::Invite>> DeleteInvite(QString) override {
        return No<client::DataResponse<client::Invite>>();
    }

private:
    // Holds no co_await or co_return, so it is a plain function and throws before any task exists.
    // As a coroutine it would keep the exception inside the task, and a caller that never awaited
    // it would not notice.
    template <typename T> static QCoro::Task<T> No() { throw NotImplementedException(); }

    std::vector<Upload> m_uploads;
};

} // namespace brivan::xd::test
