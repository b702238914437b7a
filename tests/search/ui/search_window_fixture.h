// The search windows' tests: the plug-in on the fake viewer, a collection written with the data
// set writer into the test's folder and opened as the settings page's apply opens it, and the
// shipped language files.
#pragma once

#include "plugin/dataset/writer/collection_builder.h"
#include "plugin/settings/language_files.h"
#include "plugin/settings/system_environment.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/qt/modal_run.h"

#include <QString>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace falbrix::testing {

// Types the text into the widget key by key, also letters beyond ASCII ("ä", "ß").
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

class SearchWindowTest : public PluginTest {
protected:
    void openCollection(const DataSetBuilder& builder) {
        openCollection(CollectionBuilder(builder));
    }
    // One data set, or the shards of a collection larger than one.
    void openCollection(const CollectionBuilder& builder) {
        OpenCollection& collection = plugin().collection;
        collection.location = {folder(), folder() + "/data"};
        builder.write(collection.location.dataFolder);
        collection.data.setDataFolder(collection.location.dataFolder);
        ASSERT_EQ(collection.data.open(), 1);
        collection.data.countWords();
    }

    // "de" or "en", from lang/.
    void loadLanguage(const char* code) {
        plugin().language = LanguageTable();
        const SystemEnvironment system;
        ASSERT_EQ(LanguageFiles(SettingsFolder{FALBRIX_LANG_DIR}, system)
                      .loadLanguage(code, plugin().language),
                  0);
        ASSERT_FALSE(plugin().language.text(12).empty());
    }
};

} // namespace falbrix::testing
