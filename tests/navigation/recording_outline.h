// A tree on plain nodes for the navigation rules: it keeps what the rules insert and change,
// sorts as a tree control does (letter case ignored), and writes itself out as text.
#pragma once

#include "plugin/navigation/outline_view.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace falbrix::testing {

// Items are Node pointers handed out as OutlineItem. On insertion a null parent means the hidden
// m_root; elsewhere a null item means no item and gets a neutral answer. Children are held by
// unique_ptr, so a node keeps its address when the vector of its siblings grows or shifts, and an
// item stays usable until deleteAllItems destroys the tree.
class RecordingOutline : public OutlineView {
public:
    struct Node {
        std::string text;
        int icon = -1;
        // Kept as given and handed back by itemData; the node owns nothing it may refer to.
        std::intptr_t data = 0;
        // Set by the caller at insertion and independent of the children vector, which is how
        // lines() can mark an item whose children are still to come.
        bool hasChildren = false;
        bool expanded = false;
        // Not owning. Top-level nodes point to m_root, which parentItem turns into nullptr.
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };

    OutlineItem insertItem(OutlineItem parent, InsertOrder order, std::string_view text, int icon,
                           std::intptr_t data, bool hasChildren) override {
        Node* under = parent ? node(parent) : &m_root;
        auto item = std::make_unique<Node>();
        item->text = std::string(text);
        item->icon = icon;
        item->data = data;
        item->hasChildren = hasChildren;
        item->parent = under;
        auto place = under->children.end();
        if (order == InsertOrder::Sorted) {
            // upper_bound places an equal key behind those already there, so "a" inserted after
            // "A" follows it. The search needs siblings that are already in this order. Bytes
            // compare as unsigned after lowering, so '[' (0x5B) comes before 'a' (0x61) and " [7]"
            // stands ahead of " Ahorn [5]".
            place = std::upper_bound(under->children.begin(), under->children.end(), item->text,
                                     [](const std::string& text, const std::unique_ptr<Node>& n) {
                                         return lower(text) < lower(n->text);
                                     });
        }
        ++inserts;
        return under->children.insert(place, std::move(item))->get();
    }
    void setItemIcon(OutlineItem item, int icon) override {
        if (item) {
            node(item)->icon = icon;
        }
    }
    int itemIcon(OutlineItem item) const override { return item ? node(item)->icon : -1; }
    std::intptr_t itemData(OutlineItem item) const override { return item ? node(item)->data : 0; }
    OutlineItem rootItem() const override { return firstOf(m_root); }
    OutlineItem firstChild(OutlineItem item) const override {
        return item ? firstOf(*node(item)) : nullptr;
    }
    OutlineItem nextSibling(OutlineItem item) const override {
        if (!item) {
            return nullptr;
        }
        const auto& siblings = node(item)->parent->children;
        // A node knows its parent but not its position, so it is looked up by address; the item
        // must still be in the tree.
        const auto at = std::find_if(siblings.begin(), siblings.end(),
                                     [&](const auto& sibling) { return sibling.get() == item; });
        return at + 1 == siblings.end() ? nullptr : (at + 1)->get();
    }
    OutlineItem parentItem(OutlineItem item) const override {
        if (!item || node(item)->parent == &m_root) {
            return nullptr;
        }
        return node(item)->parent;
    }
    void expandItem(OutlineItem item, bool expand) override {
        if (item) {
            node(item)->expanded = expand;
        }
    }
    void selectItem(OutlineItem item) override { selected = item; }
    void ensureVisible(OutlineItem item) override { madeVisible = item; }
    void deleteAllItems() override {
        m_root.children.clear();
        // The selected node has just been destroyed, so its pointer must go too.
        selected = nullptr;
        ++deletions;
    }
    void finishFill() override { ++finishedFills; }
    void repaintAll() override { ++repaints; }
    void showWaitCursor(bool on) override {
        // A depth of 0 at the end means that on and off calls balance. waitCursorShown stays true
        // once set, so a test can still tell afterwards that the cursor appeared.
        waitCursorDepth += on ? 1 : -1;
        waitCursorShown |= on;
    }

    // Every item depth first, one line each: two blanks per level, the text, '#' and the icon,
    // '+' for an expand button without children, '*' when expanded.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        describe(m_root, 0, out);
        return out;
    }
    std::string textOf(OutlineItem item) const { return item ? node(item)->text : ""; }
    bool isExpanded(OutlineItem item) const { return item && node(item)->expanded; }
    // The item at a path of child positions from the top level, or nullptr.
    OutlineItem at(std::initializer_list<size_t> path) const {
        const Node* current = &m_root;
        for (const size_t position : path) {
            if (position >= current->children.size()) {
                return nullptr;
            }
            current = current->children[position].get();
        }
        return const_cast<Node*>(current);
    }
    // The first item with that text, depth first, or nullptr.
    OutlineItem find(const std::string& text) const { return findIn(m_root, text); }

    OutlineItem selected = nullptr;
    OutlineItem madeVisible = nullptr;
    int inserts = 0;
    int deletions = 0;
    int finishedFills = 0;
    int repaints = 0;
    int waitCursorDepth = 0;
    bool waitCursorShown = false;

private:
    static Node* node(OutlineItem item) { return static_cast<Node*>(item); }
    static OutlineItem firstOf(const Node& n) {
        return n.children.empty() ? nullptr : n.children.front().get();
    }
    static std::string lower(std::string text) {
        for (char& c : text) {
            // tolower is undefined for negative values, which a plain char above 0x7F may be,
            // hence the unsigned step.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }
    static void describe(const Node& n, int depth, std::vector<std::string>& out) {
        for (const auto& child : n.children) {
            // Depth 0 is the top level, as m_root itself gets no line. Register lines begin with a
            // blank of their own, so " Apfel [12]" at depth 1 comes out with three.
            std::string line(static_cast<size_t>(2 * depth), ' ');
            line += child->text + " #" + std::to_string(child->icon);
            if (child->hasChildren && child->children.empty()) {
                line += " +";
            }
            if (child->expanded) {
                line += " *";
            }
            out.push_back(line);
            describe(*child, depth + 1, out);
        }
    }
    // Matches the exact text, letter case included, unlike the sorting. An item is compared before
    // its children, and its whole branch before its next sibling.
    static OutlineItem findIn(const Node& n, const std::string& text) {
        for (const auto& child : n.children) {
            if (child->text == text) {
                return child.get();
            }
            if (OutlineItem found = findIn(*child, text)) {
                return found;
            }
        }
        return nullptr;
    }

    Node m_root;
};

} // namespace falbrix::testing
