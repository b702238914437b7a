// The index word browser (dialog 131): the collection's word list twenty words at a time, with
// its own scroll bar, a prefix box that jumps to the first word beginning with the typed text,
// and OK handing the selected word back to the search page.
#pragma once

#include "plugin/framework/dialog.h"
#include "plugin/framework/scroll_bar.h"
#include "plugin/search/index_word_pager.h"
#include "plugin/viewer/page_context.h"

#include <optional>
#include <string>

namespace falbrix {

class CIndexWordDialog : public Dialog {
public:
    static constexpr int kTemplate = 131;
    static constexpr int kPrefixBox = 1061;
    static constexpr int kPosition = 1062;
    static constexpr int kWordCount = 1063;
    static constexpr int kWordList = 1056;
    static constexpr int kScrollBar = 1060;
    static constexpr int kCancelText = 95; // the text of button 2

    // Browses the words of the context's collection.
    explicit CIndexWordDialog(PageContext context);

    // The word taken by the last OK, in Windows-1252; kept until the next OK.
    const std::string& chosenWord() const { return m_chosenWord; }

protected:
    void BindNotifications() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnScroll(ScrollCode code, int position);
    void OnWordClicked(int row);
    void OnWordDoubleClicked(int row);
    void OnWordChanged(int row);
    void OnWordListKeyDown(int key);
    void OnPrefixChanged();
    void OnPrefixFocusLost();

    // Shows the pager's page, its selected row, the position and the scroll box.
    void showPage();
    void showPosition();
    // Empties the prefix box without a prefix search.
    void clearPrefix();

    PageContext m_context;
    std::optional<IndexWordPager> m_pager; // over the open collection's data.txt
    std::string m_chosenWord;
    bool m_updating = false;
};

} // namespace falbrix
