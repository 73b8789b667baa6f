// The fuel grade file "defgrade.str": the price list of the grade table, kept
// as an XML document in the grid's own save format:
//
//   <CONFIG>
//     <grid version="3">
//       <saveoptions create="False" position="False" content="True"/>
//       <content>
//         <cells cellcount="N">
//           <cell1 column="0" row="0" text="Pertalite"/> ... <cellN .../>
//
// The file is data only: a document type declaration (and so any entity it
// could declare) is refused, and nothing outside the file is ever read.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace tanko {

inline constexpr int kGradeRows = 10;
inline constexpr int kGradeColumns = 2; // grade name, price per litre
inline constexpr char kGradeFileName[] = "defgrade.str";

inline constexpr char kGradeFileMissing[] = "Grid file doesn't exist";
inline constexpr char kGradeFileInvalid[] = "Not a valid grid file";

// cells[row][column]
using GradeCells = std::array<std::array<QString, kGradeColumns>, kGradeRows>;

// The cells of the table as designed, used until the file has been read.
GradeCells designGradeCells();

// Empty for an empty folder (no data folder at all); saving there fails.
QString gradeFilePath(const QString& dataFolder);

// A cell's text as the file can hold it. XML cannot carry control
// characters other than tab, line feed and carriage return, lone UTF-16
// surrogates, U+FFFE or U+FFFF: they are dropped, as a price or grade name
// never needs them and a replacement sign would only spoil the printed text.
// Every other character is kept.
QString storableCellText(const QString& text);

// The document for the cells (each through storableCellText): only
// non-empty cells, numbered in column order.
QByteArray encodeGradeFile(const GradeCells& cells);

// Applies a document over the cells: only the cells it names change, the
// lowest-numbered element winning where two name the same cell. On failure
// the cells are untouched and error (if given) says why.
bool decodeGradeFile(const QByteArray& document, GradeCells& cells, QString* error);

// decodeGradeFile on the file at path; kGradeFileMissing when there is none.
bool loadGradeFile(const QString& path, GradeCells& cells, QString* error);

// Replaces the file whole or not at all; on failure the previous file is
// untouched and error carries the system's message. The document is read
// back before it is written, so a file the reader would refuse is never
// saved over a good one.
bool saveGradeFile(const QString& path, const GradeCells& cells, QString* error);

} // namespace tanko
