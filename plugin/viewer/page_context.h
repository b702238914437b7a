// What the navigator hands each of its pages instead of the whole plug-in: the open collection,
// the language of the user interface, the viewer's documents, and whom a page tells that it came
// to the front.
#pragma once

#include "plugin/settings/language_table.h"
#include "plugin/viewer/document_opener.h"
#include "plugin/viewer/open_collection.h"

namespace falbrix {

class DialogWindow; // a window of the framework; only its address is passed on

// What a page tells the navigator that holds it.
class PageActivation {
public:
    // The page, or a dialog one of its pages opened, was initialised or activated: hover tips
    // show only while the page in front is the one named last.
    virtual void pageActivated(const DialogWindow* page) = 0;

protected:
    ~PageActivation() = default;
};

struct PageContext {
    OpenCollection& collection;
    LanguageTable& language; // the settings page loads another language into it
    DocumentOpener& documents;
    PageActivation& activation;
};

} // namespace falbrix
