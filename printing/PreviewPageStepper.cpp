/*
 * Moves the page number over the batch rows, searching with a local row so that m_page changes
 * only when a row to show is found.
 */
#include "printing/PreviewPageStepper.h"

PreviewPageStepper::PreviewPageStepper(int rows, std::function<bool(int row)> empty, bool singlePage)
    : m_rows(rows), m_empty(std::move(empty)), m_forward(!singlePage)
{
}

bool PreviewPageStepper::Previous()
{
    if (!m_back)
        return false;
    int row = m_page - 1;
    while (row >= 1 && m_empty(row))
        --row;
    if (row < 1) {
        m_back = false;
        return false;
    }
    m_page = row;
    // Row 1 may itself be empty; the next Previous() then finds nothing and clears the flag.
    m_back = m_page >= 2;
    if (m_page < m_rows)
        m_forward = true;
    return true;
}

bool PreviewPageStepper::Next()
{
    if (!m_forward || m_page >= m_rows)
        return false;
    int row = m_page + 1;
    while (row < m_rows && m_empty(row))
        ++row;
    if (row >= m_rows) {
        m_forward = false;
        return false;
    }
    m_page = row;
    m_back = true;
    if (m_page >= m_rows - 1)
        m_forward = false;
    return true;
}
