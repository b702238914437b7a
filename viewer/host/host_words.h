// A page's words as plug-ins read them: Windows-1252 text and the attribute bits.
#pragma once

#include "viewer/pdf/pdf_document.h"

#include <QRectF>

#include <cstdint>
#include <string>
#include <vector>

namespace falbrix::host {

struct HostWord {
    std::string text; // Windows-1252, ligatures decomposed
    uint16_t attributes = 0;
    QRectF box; // points from the page's top left
};

std::vector<HostWord> toHostWords(const std::vector<pdf::PdfWord>& words);

} // namespace falbrix::host
