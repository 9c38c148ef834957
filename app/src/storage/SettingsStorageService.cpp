/*
 * Keeps the upload history in a JSON file and the last update check as text in the local settings.
 * Reads of the history go through a cached shared pointer, which the first successful read or a
 * save fills; saving replaces that pointer and then the file. The check time bypasses the cache
 * and is formatted or parsed on every call.
 */
#include "SettingsStorageService.h"

#include "storage/BundleUploadSettingsJson.h"
#include "storage/DateTimeText.h"

#include "core/IOException.h"
#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>
#include <utility>

namespace brivan::app {

namespace {

const QString UnreadableSuffix = QStringLiteral(".unreadable");

// "MM/dd/yyyy H:mm" with ASCII digits only, whatever the user's locale.
QString FormatCheckTime(const QDateTime &time) {
    // Seconds are dropped and the hour has no leading zero, so 09:05:59 on 1 May 2019 becomes
    // "05/01/2019 9:05". No zone is stored, which is why ParseCheckTime must read the text as
    // local time too.
    return time.toLocalTime().toString(QStringLiteral("MM/dd/yyyy H:mm"));
}

std::optional<QDateTime> ParseCheckTime(const QString &text) {
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{2})/([0-9]{2})/([0-9]{4}) ([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The text has the month first, whereas QDate takes year, month, day: "05/01/2019" gives
    // captures 05, 01, 2019 and the date 1 May 2019.
    const QDate date(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt());
    // Digits of the right shape can still name no real moment, such as month 13 or hour 25.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::LocalTime);
}

} // namespace

SettingsStorageService::SettingsStorageService(std::shared_ptr<platform::ILocalSettings> localSettings,
                                               QString localFolder)
    : m_localSettings(std::move(localSettings)), m_localFolder(std::move(localFolder)) {
    if (!m_localSettings) {
        throw std::invalid_argument("SettingsStorageService needs the local settings");
    }
}

QString SettingsStorageService::PathOf(const char *fileName) const {
    return QDir(m_localFolder).filePath(QString::fromLatin1(fileName));
}

QCoro::Task<std::shared_ptr<BundleUploadSettings>> SettingsStorageService::GetLastBundleUpload() {
    // A null result stays uncached in effect: the next call looks at the disk again.
    if (!m_cachedSettings) {
        m_cachedSettings = ReadHistoryFile();
    }
    // A copy: GCC 12 moves a member named in co_return.
    co_return std::as_const(m_cachedSettings);
}

std::shared_ptr<BundleUploadSettings> SettingsStorageService::ReadHistoryFile() const {
    const QString path = PathOf(BundlesUploadsMappingFilename);
    if (!QFileInfo(path).isFile()) {
        return nullptr;
    }
    QFile file(path);
    // A file that cannot be opened may hold a good history, so it is reported and left in place;
    // only text that fails to parse is moved aside.
    if (!file.open(QIODevice::ReadOnly)) {
        throw IOException("The upload history \"" + path.toStdString() +
                          "\" cannot be read: " + file.errorString().toStdString());
    }
    const QByteArray text = file.readAll();
    file.close();
    try {
        return ReadBundleUploadSettings(text);
    } catch (const HistoryFormatException &error) {
        // Kept for whoever wants to look at it; an earlier unreadable file makes way.
        const QString aside = path + UnreadableSuffix;
        // QFile::rename does not overwrite an existing file, so the old one has to go first.
        QFile::remove(aside);
        const bool moved = QFile::rename(path, aside);
        ForContext(SharedLogger(), "SettingsStorage")
            ->warn("The upload history {} is unreadable ({}); {}, and the history starts empty", path,
                   error.what(),
                   moved ? "it was moved to " + aside.toStdString()
                         : std::string("it could not be moved aside"));
        // If the move failed, the unreadable file is still at its path, and the next read tries it
        // and warns again.
        return nullptr;
    }
}

QCoro::Task<> SettingsStorageService::SaveLastBundleUpload(std::shared_ptr<BundleUploadSettings> settings) {
    if (!settings) {
        throw std::invalid_argument("There is no upload history to save");
    }
    // From here on GetLastBundleUpload returns this object, even when the write below fails. The
    // pointer is shared, so later changes by the caller show in the cache without a save.
    m_cachedSettings = settings;
    const QByteArray text = WriteBundleUploadSettings(*settings);
    const QString path = PathOf(BundlesUploadsMappingFilename);
    QSaveFile file(path);
    // The order matters: commit runs only after a complete write and is what replaces the old
    // file. If an earlier step fails, QSaveFile drops its temporary file and the previous history
    // remains.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        throw IOException("The upload history \"" + path.toStdString() +
                          "\" cannot be written: " + file.errorString().toStdString());
    }
    // Normally there is no such file; whatever keeps it from going is no reason to fail the save.
    QFile::remove(PathOf(LastBundleUploadSettingsFilename));
    co_return;
}

QDateTime SettingsStorageService::LastUpdateCheck() const {
    const auto stored = m_localSettings->Value(QString::fromLatin1(LastUpdateCheckTimeKey));
    // A missing value and an unparsable one both end as nullopt, and so as the earliest date-time.
    const auto parsed = stored ? ParseCheckTime(*stored) : std::nullopt;
    return parsed ? *parsed : EarliestDateTime();
}

void SettingsStorageService::SetLastUpdateCheck(const QDateTime &time) {
    m_localSettings->SetValue(QString::fromLatin1(LastUpdateCheckTimeKey), FormatCheckTime(time));
}

} // namespace brivan::app
