#pragma once
// Which batch row the preview shows, and whether "上一页" and "下一页" can
// be pressed. Row 0 holds the headings; the pages are rows 1 to rows - 1, and
// a step skips the rows that would print nothing. A step that finds no row
// to show changes nothing but the button it came from.

#include <functional>

class PreviewPageStepper {
public:
    // rows counts the heading row; empty(row) says whether a row would print
    // nothing. singlePage disables both steps.
    PreviewPageStepper(int rows, std::function<bool(int row)> empty, bool singlePage);

    // A grid with only the heading and one data row is one page.
    static constexpr int kMinRowsForPaging = 3;
    static bool IsSinglePage(int rows) { return rows < kMinRowsForPaging; }

    int Page() const { return m_page; }
    bool CanGoBack() const { return m_back; }
    bool CanGoForward() const { return m_forward; }

    // True when the page changed (the caller then shows the new row).
    bool Previous();
    bool Next();

private:
    int m_rows;
    std::function<bool(int)> m_empty;
    int m_page = 1;
    bool m_back = false;
    bool m_forward = false;
};
