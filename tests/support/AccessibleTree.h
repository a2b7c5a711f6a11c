#pragma once

#include <string>

class QWidget;

// Walks the accessible tree under `root` (assistive technology's view of it) and lists every
// element a user acts on (one that takes the keyboard or offers an action) whose role does
// not say what it is or that has no name, one "Class (role N) "name"" each, joined by "; ".
// Empty when there is none.
std::string unnamedElements(QWidget& root);
