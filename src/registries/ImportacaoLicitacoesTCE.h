#pragma once
// "Importar do &TCE" of the procurement registry: downloads the audit
// court's procurement export for every managing unit and loads the
// creditors, procurements, participants, contracts and amendments the year
// database does not have yet. Existing rows are never changed, except that
// a participant's value and validity date grow with each contract imported
// for it.
//
// The reply has four sections ("<fornecedores>", "<licitacao>",
// "<contratos>", "<aditivos>") of fixed-column lines. Every line is read and
// checked before anything is written: a malformed line (or a reply cut in
// the middle of a section) is reported with its line number and the import
// changes nothing. The writes of one import run in one transaction.
//
// The service's address is the installation setting TCE/Licitacoes (for
// example "https://tramita.tce.pb.gov.br"); there is no built-in host.
#include "registries/LeitorColunasFixas.h"

#include "db/Database.h"

#include <QString>
#include <functional>
#include <vector>

namespace tavrin {

inline const QString kChaveHostLicitacoesTCE = QStringLiteral("TCE/Licitacoes");
inline const QString kMsgFalhaComunicacaoTCE = QStringLiteral("Falha de comunicação com o TCE!");
inline const QString kMsgServicoTCENaoConfigurado =
    QStringLiteral("O endereço do serviço do TCE não está configurado (Config/tavrin.ini).");
inline const QString kPromptCompetenciaLicitacoes = QStringLiteral("Importar a partir da competência: ");

// The fixed-column layouts of the four sections.
const LayoutLinha& layoutCredorTCE();
const LayoutLinha& layoutLicitacaoTCE();
const LayoutLinha& layoutContratoTCE();
const LayoutLinha& layoutAditivoTCE();

// A reply read and checked: the data lines of each section.
struct RespostaLicitacoesTCE {
    std::vector<CamposLinha> credores, licitacoes, contratos, aditivos;
    bool temAditivos = false; // the reply carries an "<aditivos>" section
};
// Throws LinhaInvalida for a malformed line or a section left open.
RespostaLicitacoesTCE lerRespostaLicitacoesTCE(const QStringList& linhas);

// What one import wrote.
struct ResultadoImportacaoLicitacoes {
    bool concluida = false; // false: nothing was written
    int credores = 0, licitacoes = 0, contratos = 0, aditivos = 0;
    std::vector<int> licitacoesPorUnidade; // in the order of the replies
};

// The address of one unit's request.
QString urlLicitacoesTCE(const QString& host, const QString& undGestora, const QString& competenciaInicial,
                         const QString& competenciaFinal);
// Where a unit's reply is saved: Config/UG<unit>P0<competência>.txt
// (Importacoes/ in terminal-service mode).
QString arquivoLicitacoesTCE(const QString& undGestora);

// Asks the first competência ("MMAAAA", not after the active one); a
// cancelled box keeps the active competência.
QString perguntarCompetenciaInicial(const QString& prompt);

// The whole import: asks the first competência, then downloads, reads and
// loads every managing unit of TBEMPRESA. `progresso` (0-100) moves while the
// lines are loaded.
ResultadoImportacaoLicitacoes importarLicitacoesTCE(db::Database& banco,
                                                    const std::function<void(int)>& progresso = {});

// Loads replies already read, in one transaction; rows that the database
// refuses are reported and skipped. Shows no count.
ResultadoImportacaoLicitacoes gravarRespostasLicitacoesTCE(db::Database& banco,
                                                           const std::vector<RespostaLicitacoesTCE>& respostas);

} // namespace tavrin
