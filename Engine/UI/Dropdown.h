#pragma once
#include "Engine/Component.h"
#include "Engine/ListenerList.h"
#include "Engine/Object.h"

#include <string>
#include <vector>

namespace Engine {

class Button;
class Node;
class Text;

// A choice among texts. The caption shows the chosen option; a press of the Button on its node
// (added when missing) opens the list, or closes it when open. The list is the node `list`,
// hidden while closed; opening fills it with one copy of `itemTemplate` (a hidden node inside
// the list, carrying a Button and a Text in itself or below) per option, each one item's height
// below the last, and a press on an item chooses it and closes the list. A Button on the list
// node itself (say, a screen-wide backdrop behind the items) closes the list unchanged.
// The value is an option's index, kept within the options (0 when there are none); setting it
// runs the listeners only when it changes.
class Dropdown final : public Component {
    ENGINE_COMPONENT(Dropdown)
public:
    Ref<Text> captionText;
    Ref<Node> list;
    Ref<Node> itemTemplate;
    ListenerList<int> onValueChanged;

    void Fields(FieldIO& io) override;
    void Awake() override;
    void OnDisable() override { Hide(); }

    const std::vector<std::string>& Options() const { return options_; }
    // Empties the options and sets the value to 0 without running the listeners.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);

    int Value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // The chosen option's text ("" without options).
    std::string SelectedText() const;

    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide();
    // The shown items, in option order, while the list is open.
    const std::vector<Ref<Node>>& Items() const { return items_; }

private:
    int Rule(int index) const;
    void RefreshCaption();
    std::string Context() const;

    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
    std::vector<Ref<Node>> items_;
};

} // namespace Engine
