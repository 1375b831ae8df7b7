/*
 * Keeps a chosen index, its caption and a set of item nodes built on opening and destroyed on
 * closing. Awake wires the buttons and hides the template and the list; from then on a press leads
 * to Show or Hide, and a press on an item to SetValue and then Hide. The button listeners hold a
 * Ref to the dropdown instead of a bare pointer, so a press that comes after its destruction does
 * nothing.
 */
#include "Engine/UI/Dropdown.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/World.h"

#include <algorithm>

namespace Engine {

void Dropdown::Fields(FieldIO& io) {
    io("options", options_);
    io("value", value_);
    io("captionText", captionText);
    io("list", list);
    io("itemTemplate", itemTemplate);
}

std::string Dropdown::Context() const {
    return "Dropdown on " + GetNode()->Name();
}

void Dropdown::Awake() {
    Button* button = GetNode()->GetComponent<Button>();
    if (!button) button = GetNode()->AddComponent<Button>();
    Ref<Dropdown> self(this);
    button->AddListener([self] {
        Dropdown* d = self.Get();
        if (!d) return;
        if (d->IsExpanded())
            d->Hide();
        else
            d->Show();
    });
    if (Node* t = itemTemplate.Get()) t->SetActive(false);
    if (Node* l = list.Get()) {
        if (Button* backdrop = l->GetComponent<Button>())
            backdrop->AddListener([self] {
                if (Dropdown* d = self.Get()) d->Hide();
            });
        l->SetActive(false);
    }
    // The value may have been set through Fields and lie outside the options: with 3 options, 7
    // becomes 2 and -1 becomes 0.
    value_ = Rule(value_);
    RefreshCaption();
}

int Dropdown::Rule(int index) const {
    // The empty case is split off because std::clamp needs low <= high, and the upper bound would
    // be -1.
    return options_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    // The value stays as it is, but the caption can change: the first options added to an empty
    // dropdown make it show option 0.
    RefreshCaption();
}

void Dropdown::SetValue(int index) {
    int before = value_;
    SetValueWithoutNotify(index);
    // Compared after clamping: with 3 options and value 2, setting 9 leaves 2 and runs no
    // listeners.
    if (value_ != before) onValueChanged.Invoke(Context(), value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Rule(index);
    RefreshCaption();
}

std::string Dropdown::SelectedText() const {
    return options_.empty() ? std::string() : options_[value_];
}

void Dropdown::RefreshCaption() {
    if (Text* caption = captionText.Get()) caption->text = SelectedText();
}

void Dropdown::Show() {
    Node* listNode = list.Get();
    Node* templateNode = itemTemplate.Get();
    World* world = GetWorld();
    if (!listNode || !templateNode || !world) {
        Log::Warning("a drop-down list needs a list and an item template to open", Context());
        return;
    }
    // Destroys the items of a list that is already open, which would otherwise be joined by a
    // second set.
    Hide();
    templateNode->SetActive(false);
    auto* templateRect = templateNode->GetComponent<RectTransform>();
    // With a step of 40, item 2 sits 80 below the template's place. Without a RectTransform the
    // step is 0.
    float step = templateRect ? templateRect->LocalRect().Size().y : 0.0f;
    Ref<Dropdown> self(this);
    for (size_t i = 0; i < options_.size(); ++i) {
        Node* item = world->Instantiate(*templateNode, templateNode->Parent());
        item->SetName("Item " + std::to_string(i) + ": " + options_[i]);
        if (auto* rt = item->GetComponent<RectTransform>())
            rt->anchoredPosition.y -= step * static_cast<float>(i);
        if (Text* label = item->GetComponentInChildren<Text>(true)) label->text = options_[i];
        if (Button* button = item->GetComponentInChildren<Button>(true)) {
            int index = static_cast<int>(i);
            // The index is captured by value, so each item keeps its own. SetValue comes before
            // Hide, so change listeners run while the list is still open.
            button->AddListener([self, index] {
                if (Dropdown* d = self.Get()) {
                    d->SetValue(index);
                    d->Hide();
                }
            });
        }
        item->SetActive(true);
        items_.emplace_back(item);
    }
    listNode->SetActive(true);
    expanded_ = true;
}

// Also runs from OnDisable and at the start of Show, often with nothing open; items_ is then empty
// and the loop does nothing.
void Dropdown::Hide() {
    World* world = GetWorld();
    for (const Ref<Node>& item : items_)
        if (Node* n = item.Get(); n && world) {
            n->SetActive(false);
            world->Destroy(n);
        }
    items_.clear();
    if (Node* l = list.Get()) l->SetActive(false);
    expanded_ = false;
}

} // namespace Engine
