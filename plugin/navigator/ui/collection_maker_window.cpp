#include "plugin/navigator/ui/collection_maker_window.h"

#include "common/text/codepage.h"
#include "common/text_qt/qt_codepage.h"
#include "indexer/collection_list_entry.h"
#include "indexer/pdf_reader.h"
#include "indexer/settings_folder_setup.h"
#include "plugin/dataset/file_system.h"
#include "plugin/framework/message_box.h"
#include "plugin/navigator/ui/navigator_window.h"
#include "plugin/settings/language_files.h"
#include "plugin/settings/system_environment.h"
#include "plugin/settings/ui/language_text.h"
#include "plugin/settings/ui/new_collection_dialog.h"
#include "plugin/viewer/plugin.h"
#include "plugin/viewer/plugin_entry.h"

#include <QStringList>

namespace falbrix {
namespace fs = std::filesystem;

namespace {

constexpr int kMessageCaptionText = 8;
constexpr int kFailedText = 32;
constexpr int kLeftOutText = 34;
constexpr int kWithoutTextText = 35;
constexpr int kBusyText = 38;
// How many files a message names before it says how many more there are.
constexpr int kFilesNamed = 10;

QString fileList(const std::vector<std::string>& files) {
    QStringList lines;
    for (size_t i = 0; i < files.size() && i < static_cast<size_t>(kFilesNamed); ++i)
        lines << QString::fromStdString(files[i]);
    if (files.size() > static_cast<size_t>(kFilesNamed))
        lines << QStringLiteral("(+%1)").arg(files.size() - kFilesNamed);
    return lines.join(QLatin1Char('\n'));
}

// The language first offered for the navigator of the folder where a new collection is listed:
// the one that folder names already, else the one of the user's locale, as falbrix-collection
// chooses.
std::string startLanguage(const SystemEnvironment& environment, const SettingsFolder& listFolder) {
    const std::string named = LanguageFiles(listFolder, environment).startupLanguageCode();
    return named.empty() ? localeLanguageCode(environment) : named;
}

bool sameFolder(const fs::path& one, const fs::path& other) {
    std::error_code unknown;
    return fs::equivalent(one, other, unknown);
}

} // namespace

CollectionMakerWindow::CollectionMakerWindow(Plugin& plugin) : m_plugin(plugin) {}

CollectionMakerWindow::~CollectionMakerWindow() {
    m_run.reset(); // a run still going is cancelled and waited for
    // poppler would otherwise call into the module once the viewer has unloaded it.
    PdfReader::givePopplerLinesBack();
}

QWidget* CollectionMakerWindow::viewerWindow() {
    return viewerWindowOf(m_plugin);
}

void CollectionMakerWindow::tell(const QString& text) {
    messageBox(viewerWindow(), text, languageText(m_plugin.language, kMessageCaptionText));
}

void CollectionMakerWindow::start() {
    if (m_run) {
        m_run->bringToFront();
        return;
    }
    const SystemEnvironment environment;
    const std::optional<std::string> perUser = SystemEnvironment::perUserSettingsFolder();
    if (!perUser) {
        tell(languageText(m_plugin.language, kFailedText)
                 .arg(QStringLiteral("neither $XDG_DATA_HOME nor $HOME names a folder")));
        return;
    }
    const SettingsFolder listFolder{*perUser, false};
    const fs::path listPath = nativePath(listFolder.path);
    CNewCollectionDialog dialog(m_plugin.language,
                                languagesOncePrepared(listPath, languageSource()),
                                startLanguage(environment, listFolder), listPath);
    if (dialog.runModal(viewerWindow()) != IdOk)
        return;
    const NewCollectionChoice& choice = dialog.choice();
    std::unique_ptr<IniFileUpdate> listEntry;
    try {
        listEntry = collectionListEntry(listPath, choice.name, choice.folder);
    } catch (const std::exception& refused) {
        tell(languageText(m_plugin.language, kFailedText).arg(QString::fromUtf8(refused.what())));
        return;
    }
    IndexRequest request;
    request.sourceFolder = choice.folder;
    request.title = choice.name;
    request.outlineKeywords = choice.outlineKeywords;
    Job job;
    job.entry = {utf8ToCp1252(choice.name), utf8ToCp1252(collectionPath(choice.folder))};
    job.isNew = true;
    job.listFolder = listPath;
    job.languageCode = choice.languageCode;
    begin(std::move(request), std::move(listEntry), std::move(job));
}

bool CollectionMakerWindow::indexAgain(const CollectionEntry& entry, const std::string& title,
                                       bool outlineKeywords) {
    if (m_run) {
        tell(languageText(m_plugin.language, kBusyText));
        return false;
    }
    IndexRequest request;
    request.sourceFolder = nativePath(entry.path);
    request.title = title;
    request.outlineKeywords = outlineKeywords;
    Job job;
    job.entry = entry;
    begin(std::move(request), nullptr, std::move(job));
    return true;
}

void CollectionMakerWindow::begin(IndexRequest request, std::unique_ptr<StagedChange> listEntry,
                                  Job job) {
    // A user who picks a folder wants what can be read of it: the files that cannot be read are
    // left out, and named at the end.
    request.keepGoing = true;
    m_job = std::move(job);
    m_run = std::make_unique<IndexingWindow>(m_plugin.language, cp1252ToQString(m_job.entry.name),
                                             std::move(request), std::move(listEntry),
                                             viewerWindow(), [this] { finish(); });
}

void CollectionMakerWindow::finish() {
    // The run goes first, and with it the list entry it holds and that entry's lock on the
    // list's folder, where the settings are written next; another run may start while a message
    // is shown.
    const BackgroundIndex::Outcome outcome = m_run->run().outcome();
    const IndexReport report = m_run->run().report();
    const std::string failure = m_run->run().failure();
    m_run.reset();
    const Job job = m_job;
    const LanguageTable& language = m_plugin.language;
    switch (outcome) {
    case BackgroundIndex::Outcome::Written:
        if (job.isNew)
            prepareListFolder(job);
        open(job.entry);
        if (!report.problems.empty())
            tell(languageText(language, kLeftOutText).arg(fileList(report.problems)));
        if (!report.withoutText.empty())
            tell(languageText(language, kWithoutTextText).arg(fileList(report.withoutText)));
        return;
    case BackgroundIndex::Outcome::Failed:
    case BackgroundIndex::Outcome::Refused:
        tell(languageText(language, kFailedText)
                 .arg(failure.empty() ? fileList(report.problems)
                                      : QString::fromStdString(failure)));
        break;
    case BackgroundIndex::Outcome::Cancelled:
    case BackgroundIndex::Outcome::Running:
        break;
    }
    // A collection indexed again opens with the data set it had.
    if (!job.isNew)
        open(job.entry);
}

fs::path CollectionMakerWindow::languageSource() const {
    const SettingsFolder& running = m_plugin.settingsFolder;
    return nativePath(running.shippedLanguages.empty() ? running.path : running.shippedLanguages);
}

void CollectionMakerWindow::prepareListFolder(const Job& job) {
    bool completed = false;
    try {
        completed = prepareSettingsFolder(job.listFolder, languageSource(), job.languageCode);
    } catch (const std::exception& failed) {
        tell(languageText(m_plugin.language, kFailedText).arg(QString::fromUtf8(failed.what())));
    }
    // A navigator that reads this folder and lacked what it has now starts in it anew, as it
    // would have had the folder been complete when the viewer started.
    if (completed && sameFolder(nativePath(m_plugin.settingsFolder.path), job.listFolder)) {
        const SystemEnvironment environment;
        LanguageFiles(m_plugin.settingsFolder, environment).loadStartupLanguage(m_plugin.language);
    }
}

void CollectionMakerWindow::open(const CollectionEntry& entry) {
    if (!m_plugin.state.navigatorOpen)
        StartNavigator(nullptr);
    if (m_plugin.state.navigator) {
        m_plugin.state.navigator->openCollection(entry);
        m_plugin.state.navigator->bringToTop();
    }
}

void installCollectionMakerWindow() {
    Plugin::installCollectionMakerFactory(
        [] { return std::make_unique<CollectionMakerWindow>(Plugin::live()); });
}

} // namespace falbrix
