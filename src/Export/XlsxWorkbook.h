#pragma once
// A thin layer over libxlsxwriter: one workbook with one worksheet ("Sheet1"), cells written
// from ExcelRow values. Nothing reaches the file before `close()`, which assembles it.
//
// Traps of the library handled here:
// - workbook_new() succeeds for a path that cannot be written; only workbook_close() fails
//   then, so its result is the answer.
// - A NaN or an infinity is written as "NAN"/"INF" and reported as success, and Excel then
//   calls the workbook corrupt. Such a number is never written (the cell stays empty).
// - It writes its numbers (cells, column widths) with the C library's printf when the file is
//   assembled, in the thread's locale: "100,77" in a decimal-comma one, which Excel reads as
//   0 or as damage. The assembly runs with the "C" numbers (ScopedCNumbers).
// - A cell write can fail (a text over 32767 characters, a row past the sheet's last);
//   the first such error is kept and answered by `close()`, so a workbook that misses a
//   cell is never taken for a complete one.
#include "ExcelRow.h"

#include <QString>

#include <cstdint>
#include <optional>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tessarin::excel {

class XlsxWorkbook {
public:
    explicit XlsxWorkbook(const QString& path);
    // Closes a workbook that was not closed; its error is lost then.
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // False when the library could not even make the workbook object.
    bool isOpen() const { return workbook_ != nullptr; }

    void writeRow(std::int64_t row, const ExcelRow& cells);

    // Writes the file. The library's text of the first error, or nothing on success.
    std::optional<QString> close();

private:
    lxw_format* format(CellFormat format) const;
    void keepFirstError(int error);

    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* worksheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* whole_ = nullptr;
    lxw_format* oneDecimal_ = nullptr;
    lxw_format* twoDecimals_ = nullptr;
    int firstError_ = 0;
};

} // namespace tessarin::excel
