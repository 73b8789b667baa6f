#include "gui/windows.h"

namespace tanko {

namespace {
ChooserHost hostOf(TFormMain& main)
{
    return {main, [&main] { return main.printerComboIndex(); }};
}
} // namespace

TankoWindows::TankoWindows(IRawPrinter& printer, const QString& dataFolder, const RegionalSettings& regional,
                           std::function<QDateTime()> clock)
    : FormMain(printer, dataFolder, regional, std::move(clock)),
      FormCetak(hostOf(FormMain), printer, state, &FormMain),
      FormCetakF2(hostOf(FormMain), printer, state, &FormMain)
{
    FormMain.setPrintCommand([this] { bbtnCetakClick(); });
}

void TankoWindows::bbtnCetakClick()
{
    if (FormMain.showsFormat1())
        FormCetak.exec();
    else
        FormCetakF2.exec();
}

} // namespace tanko
