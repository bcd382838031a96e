#pragma once

class QWidget;

// The question asked when a card without a mobile library of its own is seen.
class CardQuestion {
public:
    static const char *Text();
    // Yes/No message box; true for Yes.
    static bool Ask(QWidget *parent);
};
