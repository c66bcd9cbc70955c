#include "XlsxWorkbook.h"

#include "NumberLocale.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tessarin::excel {
namespace {

lxw_format* numberFormat(lxw_workbook* workbook, const char* code)
{
    lxw_format* format = workbook_add_format(workbook);
    format_set_num_format(format, code);
    return format;
}

// Column widths in characters, so that dates, state texts and titles read whole when the
// workbook is opened (the library's default of 8.43 cuts "Mar-05-1975" and most titles).
// They change only how the columns look, never a cell.
double columnWidth(int column)
{
    switch (column) {
    case 1: return 18.0;    // name
    case 3: return 13.0;    // birth date
    case 4: return 18.0;    // exam date and time
    case 35: return 80.0;   // the comment
    default: break;
    }
    const double titleWidth = double(std::strlen(kColumnTitles[std::size_t(column)])) + 2.0;
    return std::max(titleWidth, 12.0);   // state texts such as "Very unbalanced"
}

// Writes the file and frees the workbook; the numbers go in with a '.' (see the header).
lxw_error assemble(lxw_workbook* workbook)
{
    const ScopedCNumbers cNumbers;
    return workbook_close(workbook);
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path)
{
    workbook_ = workbook_new(QFile::encodeName(path).constData());
    if (!workbook_)
        return;
    worksheet_ = workbook_add_worksheet(workbook_, nullptr);
    for (int column = 0; column < int(kColumnCount); ++column)
        worksheet_set_column(worksheet_, lxw_col_t(column), lxw_col_t(column), columnWidth(column), nullptr);
    bold_ = workbook_add_format(workbook_);
    format_set_bold(bold_);
    whole_ = numberFormat(workbook_, "0");
    oneDecimal_ = numberFormat(workbook_, "0.#");
    twoDecimals_ = numberFormat(workbook_, "0.##");
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (workbook_)
        assemble(workbook_);
}

lxw_format* XlsxWorkbook::format(CellFormat format) const
{
    switch (format) {
    case CellFormat::None: return nullptr;
    case CellFormat::Bold: return bold_;
    case CellFormat::Whole: return whole_;
    case CellFormat::OneDecimal: return oneDecimal_;
    case CellFormat::TwoDecimals: return twoDecimals_;
    }
    return nullptr;
}

void XlsxWorkbook::keepFirstError(int error)
{
    if (firstError_ == LXW_NO_ERROR)
        firstError_ = error;
}

void XlsxWorkbook::writeRow(std::int64_t row, const ExcelRow& cells)
{
    if (!worksheet_)
        return;
    if (row < 0 || row > std::int64_t(std::numeric_limits<lxw_row_t>::max())) {
        keepFirstError(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
        return;
    }
    for (const ExcelCell& cell : cells) {
        const auto column = lxw_col_t(cell.column);
        if (const auto* text = std::get_if<QString>(&cell.value)) {
            keepFirstError(worksheet_write_string(worksheet_, lxw_row_t(row), column, text->toUtf8().constData(),
                                                  format(cell.format)));
        } else if (const double number = std::get<double>(cell.value); std::isfinite(number)) {
            keepFirstError(worksheet_write_number(worksheet_, lxw_row_t(row), column, number, format(cell.format)));
        }
    }
}

std::optional<QString> XlsxWorkbook::close()
{
    if (!workbook_)
        return QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
    const lxw_error closed = assemble(workbook_);
    workbook_ = nullptr;
    worksheet_ = nullptr;
    keepFirstError(closed);
    if (firstError_ == LXW_NO_ERROR)
        return std::nullopt;
    return QString::fromUtf8(lxw_strerror(lxw_error(firstError_)));
}

} // namespace tessarin::excel
