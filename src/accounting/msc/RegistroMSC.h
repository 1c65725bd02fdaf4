#pragma once
// Puts the MSC file, its complementary-information validation and the LabPI
// file behind the execution screen's outside-files page
// (escritoresContabeis().GerarMSCCsv, .ValidarInformacoesComplementaresMSC,
// .GerarArquivoLabPI), and the journal rebuild that page offers before its
// validation (.GerarLancamentosContabeisMSC), over the year database `banco`
// and the working competência; called once at program start.
namespace tavrin {

namespace db {
class Database;
}

void registrarArquivosMSC(db::Database& banco);

} // namespace tavrin
