#pragma once

// Editor hint: the field is shown but cannot be edited.
struct VlReadOnlyAttribute {};
