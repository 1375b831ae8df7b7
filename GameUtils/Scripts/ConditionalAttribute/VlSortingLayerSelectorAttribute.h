#pragma once

// Editor hint: the text field is picked from the project's sorting layers.
struct VlSortingLayerSelectorAttribute {};
