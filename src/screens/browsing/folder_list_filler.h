#pragma once

// Keeps a list that does not fill its view from asking for the same failed page in a loop:
// a page asked for to fill the view is asked again only after the list has moved on.
class FolderListFiller
{
public:
    // Whether to ask for the next page now, the list being on `currentPage`.
    [[nodiscard]] bool shouldAsk(int currentPage) const { return currentPage != m_askedOnPage; }
    void asked(int currentPage) { m_askedOnPage = currentPage; }
    void reset() { m_askedOnPage = 0; }

private:
    int m_askedOnPage = 0;
};
