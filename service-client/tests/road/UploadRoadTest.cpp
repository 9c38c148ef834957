#include "CloudFixture.h"
#include "core/IOException.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

namespace brivan::client::test {
namespace {

// What Python's own e-mail parser makes of a multipart body.
Json ParseWithPython(const QByteArray &contentType, const QByteArray &body) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        ADD_FAILURE() << "python3 is missing (scripts/setup installs it)";
        return {};
    }
    QProcess process;
    process.start(python, {QStringLiteral(BRIVAN_MULTIPART_PARSER)});
    process.write(contentType + '\n' + body);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "the parser failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return Json::parse(process.readAllStandardOutput().toStdString());
}

class UploadRoadTest : public CloudFixture {
protected:
    // An archive whose bytes look like the framing: line breaks, dashes, a fake delimiter.
    QString WriteArchive(const QString &name) {
        QByteArray bytes("PK\x03\x04\r\n--\r\n\r\n--boundary\r\nContent-Type: x\r\n\r\n");
        QRandomGenerator generator(8);
        for (int i = 0; i < 300000; ++i) {
            const quint32 value = generator.generate();
            bytes += static_cast<char>(value % 7 == 0 ? '\r' : value % 11 == 0 ? '\n' : value & 0xff);
        }
        bytes += "\r\n\r";
        m_archive = bytes;
        QDir().mkpath(m_folder.filePath(QStringLiteral("some folder")));
        const QString path = m_folder.filePath(QStringLiteral("some folder/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    QTemporaryDir m_folder;
    QByteArray m_archive;
};

TEST_F(UploadRoadTest, TheMultipartBodyReadsTheSameToAnIndependentParser) {
    const BundleRequest bundle{
        QStringLiteral("Home \u2014 dark"), QStringLiteral("ios"),  QStringLiteral("@2x"), Demo::IosProject,
        QStringLiteral("artboard-home"),    QStringLiteral("Home"), QStringLiteral("xd"),  QString()};
    std::shared_ptr<DesignInfoBase> result;
    const RecordedRequest sent = OnlyRequest(
        [&] { result = WaitFor(m_api->UploadBundle(bundle, WriteArchive(QStringLiteral("bundle.zip")))); },
        "upload");

    EXPECT_EQ(sent.Method, "POST");
    EXPECT_EQ(sent.Target, "/api/v1/bundles/upload");
    EXPECT_EQ(sent.Header("Authorization"), Bearer());
    EXPECT_EQ(sent.Header("Accept"), "application/json");
    const QByteArray contentType = sent.Header("Content-Type");
    ASSERT_TRUE(contentType.startsWith("multipart/form-data; boundary=\"")) << contentType.toStdString();
    const Json parsed = ParseWithPython(contentType, sent.Body);
    ASSERT_TRUE(parsed.is_object());
    EXPECT_TRUE(parsed["multipart"].get<bool>());
    EXPECT_EQ(parsed["defects"], Json::array()) << parsed["defects"].dump();
    const QString boundary = QString::fromStdString(parsed["boundary"].get<std::string>());
    EXPECT_EQ(boundary.size(), 36) << "a GUID in its hyphenated form";
    EXPECT_FALSE(QUuid::fromString(boundary).isNull());

    const Json &parts = parsed["parts"];
    const std::vector<std::pair<std::string, std::string>> fields{{"name", "Home \u2014 dark"},
                                                                  {"type", "ios"},
                                                                  {"baseline", "@2x"},
                                                                  {"project", Demo::IosProject.toStdString()},
                                                                  {"artboardId", "artboard-home"},
                                                                  {"artboardName", "Home"},
                                                                  {"source", "xd"},
                                                                  {"batchId", ""}};
    ASSERT_EQ(parts.size(), fields.size() + 1);
    EXPECT_EQ(parts[0]["name"], "file");
    EXPECT_EQ(parts[0]["filename"], "bundle.zip") << "the folder is not sent";
    EXPECT_EQ(parts[0]["content_type"], "application/tar+gzip");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(parts[0]["content"].get<std::string>())),
              m_archive)
        << "the archive byte for byte";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Json &part = parts[i + 1];
        EXPECT_EQ(part["name"], fields[i].first) << i;
        EXPECT_TRUE(part["filename"].is_null()) << fields[i].first;
        EXPECT_EQ(part["content_type"], "application/json") << fields[i].first;
        EXPECT_EQ(part["charset"], "utf-8") << fields[i].first;
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(part["content"].get<std::string>()))
                      .toStdString(),
                  fields[i].second)
            << fields[i].first;
    }

    // The service kept the same bytes, and answered "new" with the whole project.
    const auto *fresh = dynamic_cast<const DesignInfoForNewStatus *>(result.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Status(), BundleStatus::New);
    ASSERT_TRUE(fresh->Project);
    EXPECT_EQ(fresh->Project->Id, Demo::IosProject);
    EXPECT_EQ(fresh->Project->Name, "Harbour iOS app");
    EXPECT_EQ(fresh->Name, QStringLiteral("Home \u2014 dark"));
    EXPECT_EQ(fresh->Version, 3) << "the artboard's third version";
    QFile stored(m_cloud.DataFolder() + QStringLiteral("/uploads/") + fresh->Id + QStringLiteral(".zip"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), m_archive);
}

TEST_F(UploadRoadTest, TheReplyStatusDecidesTheShape) {
    const BundleRequest bundle{QStringLiteral("Settings"),
                               QStringLiteral("ios"),
                               QStringLiteral("@2x"),
                               Demo::IosProject,
                               QStringLiteral("artboard-settings"),
                               QStringLiteral("Settings"),
                               QStringLiteral("xd"),
                               QStringLiteral("batch-7")};
    const QString path = WriteArchive(QStringLiteral("bundle.zip"));
    m_cloud.Control({{"fault", "upload-status"}, {"status", "READY"}});
    const auto ready = WaitFor(m_api->UploadBundle(bundle, path));
    const auto *design = dynamic_cast<const DesignInfo *>(ready.get());
    ASSERT_NE(design, nullptr) << "any status but new names the project by its identifier";
    EXPECT_EQ(design->ProjectId, Demo::IosProject);
    EXPECT_EQ(design->Status(), BundleStatus::Ready);
    EXPECT_EQ(design->Source, "xd");

    m_cloud.Control({{"fault", "upload-status"}, {"status", "unknown"}});
    EXPECT_THROW(WaitFor(m_api->UploadBundle(bundle, path)), std::invalid_argument)
        << "a status that names no member fails the upload";

    m_cloud.ClearFaults();
    EXPECT_THROW(WaitFor(m_api->UploadBundle(bundle, m_folder.filePath(QStringLiteral("missing.zip")))),
                 brivan::IOException);
    BundleRequest elsewhere = bundle;
    elsewhere.ProjectId = QStringLiteral("no-such-project");
    EXPECT_THROW(WaitFor(m_api->UploadBundle(elsewhere, path)), ApiErrorException);
}

TEST_F(UploadRoadTest, AFileNameCannotBreakItsHeader) {
    const BundleRequest bundle{
        QStringLiteral("Odd"),          QStringLiteral("ios"), QStringLiteral("@2x"), Demo::IosProject,
        QStringLiteral("artboard-odd"), QStringLiteral("Odd"), QStringLiteral("xd"),  QString()};
    const RecordedRequest sent = OnlyRequest(
        [&] { WaitFor(m_api->UploadBundle(bundle, WriteArchive(QStringLiteral("a\"b\r\nX-Evil: 1.zip")))); },
        "odd name");
    const Json parsed = ParseWithPython(sent.Header("Content-Type"), sent.Body);
    ASSERT_TRUE(parsed.is_object());
    EXPECT_EQ(parsed["defects"], Json::array());
    ASSERT_EQ(parsed["parts"].size(), 9u);
    EXPECT_EQ(parsed["parts"][0]["filename"], "a%22b%0D%0AX-Evil: 1.zip");
    for (const auto &header : parsed["parts"][0]["headers"]) {
        EXPECT_NE(header[0], "X-Evil");
    }
}

} // namespace
} // namespace brivan::client::test
