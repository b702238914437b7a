// The navigator's keyword register page (dialog 143): the keywords of what the contents page
// chose last, under their headings; choosing a line opens its document at its page.
#pragma once

#include "plugin/navigation/register_tree.h"
#include "plugin/navigation/ui/navigation_page.h"

namespace falbrix {

class CRegCtrl : public NavigationPage {
public:
    static constexpr int kTemplate = 143;
    static constexpr int kTree = 1036;
    static constexpr int kLabel = 1074;
    // Our own text: the collection has no keyword register, and how one is made.
    static constexpr int kNoRegisterText = 77;

    // Builds from what the contents page chose last, its selection.
    CRegCtrl(PageContext context, const ContentsSelection& selection);

    // The navigator closes: the register is emptied and the built selection forgotten.
    void onNavigatorClose();

    const RegisterTree& keywords() const { return m_register; }

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnTreeClick(const QPoint& point) override;

private:
    // A collection without keyword entries says so in the tree, which stays empty.
    void showWhetherThereIsARegister();

    const ContentsSelection& m_selection;
    RegisterTree m_register;
};

} // namespace falbrix
