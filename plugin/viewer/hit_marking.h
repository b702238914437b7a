// Marks the words of the current query in red on every page the viewer draws, through the
// viewer's text selection highlighting.
#pragma once

#include "plugin/viewer/document_opener.h"
#include "plugin/viewer/viewer_host.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace falbrix {

// Red in device RGB, 16.16 fixed point.
FalbrixColor markingColor();

class HitMarker {
public:
    HitMarker(ViewerHost& host, DocumentOpener& documents) : m_host(host), m_documents(documents) {}

    // The terms to look for, as the term list of the query gives them ("+haus -boot ").
    void setMarkWords(std::string_view terms) { m_markWords = std::string(terms); }
    void clearMarkWords() { m_markWords.reset(); }
    const std::optional<std::string>& markWords() const { return m_markWords; }

    // A page view has drawn its page: the document in front becomes the current document, and
    // its page is marked.
    int32_t OnPageDrawn();
    // The marking pass over the page shown in the active document.
    int32_t MarkHits();

private:
    ViewerHost& m_host;
    DocumentOpener& m_documents;
    std::optional<std::string> m_markWords;
};

} // namespace falbrix
