#pragma once

// Editor hint: the text field is picked from the project's node tags.
struct VlTagSelectorAttribute {
    bool UseDefaultTagFieldDrawer = false;
};
