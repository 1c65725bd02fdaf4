#pragma once
// The files the "Arquivos Externos" tab of the execution screen writes by
// itself: the monthly accounting matrix MSC for SICONFI (CSV, or through the
// outside XBRL generator) and the LabPI accounting file, with the output
// folder, the journal rebuild question under the cross-user lock and, in
// terminal-service mode, the copy from the operator's profile to the chosen
// folder.
//
// The writers themselves (MSC, its validation, LabPI, the journal rebuild)
// belong to the accounting subsystem; they are reached through
// escritoresContabeis(), which that subsystem fills at start. An empty one
// counts as a failure.
#include "execution/ContextoRotinas.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgMscAgregada = QStringLiteral(
    "A MSC Agregada deve ser encaminhada apenas pelo poder Executivo. Para isso é necessário que a contabilidade "
    "esteja com as devidas incorporações (Câmara e Autarquias municipais).");
inline const QString kTituloPastaGeracao = QStringLiteral("Local de geração do arquivo");
inline const QString kMsgCaminhoInvalido = QStringLiteral("Caminho de geração inválido.");
inline const QString kMsgLocalInvalido = QStringLiteral("Informe um local válido.");
inline const QString kPerguntaAtualizarLancamentos =
    QStringLiteral("Deseja Atualizar os Lançamento Contábeis?\rS - Sim\rN - Não");
inline const QString kMsgSemPermissaoLancamentos =
    QStringLiteral("Neste momento você não tem permissão para atualizar os Lançamentos Contábeis, pois existe outro "
                   "usuário realizando essa atualização. Tente outra vez mais tarde...");
inline const QString kMsgErroValidacaoMsc =
    QStringLiteral("Ocorreu um erro na validação das Informações Complementares da MSC.\rPor favor comunique a "
                   "Quintaleva Informática.");
inline const QString kMsgMscConcluida = QStringLiteral("Geração da MSC concluida.");
// Under kMsgMscConcluida when the user asked for the journal's update and it
// was not written (refused, or another workstation was updating it): the
// file is not of the journal the user expects.
inline const QString kMsgMscDiarioAnterior =
    QStringLiteral("A MSC foi gerada com os Lançamentos Contábeis como estavam antes: a atualização pedida não foi "
                   "gravada.");
inline const QString kMsgErroMsc = QStringLiteral("Erro na geração da MSC.");
// A MSC without any account line is no file to send: it is removed and this said instead.
inline const QString kMsgMscSemMovimento = QStringLiteral("Não há movimento para a MSC de %1.");
inline const QString kMsgLabPIConcluida = QStringLiteral("Geração dos arquivos para LabPI concluida.");
inline const QString kMsgErroLabPI = QStringLiteral("Erro na geração dos arquivos para LabPI.");
inline const QString kMsgErroTransferencia = QStringLiteral("Erro ao transferir arquivos para o Cliente: ");
inline const QString kMsgXbrlSemCredencial =
    QStringLiteral("Informe o usuário e a senha do gerador XBRL nas configurações (XBRL/Usuario e XBRL/Senha).");
inline const QString kVariavelUsuarioXbrl = QStringLiteral("ISC_USER");
inline const QString kVariavelSenhaXbrl = QStringLiteral("ISC_PASSWORD");
// The three powers the MSC always covers: executive city hall, executive
// pension fund, legislative chamber.
inline const QString kCodigosPoderesMsc = QStringLiteral("'10131', '10132', '20231' ");

// What a writer of the accounting subsystem answers: done, or not done and
// why (the reason empty when it gives none). A plain success or failure
// converts to it.
struct ResultadoEscritor {
    bool ok = false;
    QString motivo;
    ResultadoEscritor(bool feito = false, QString porque = {}) : ok(feito), motivo(std::move(porque)) {}
};

// The writers of the accounting subsystem.
struct EscritoresContabeis {
    // (file, power codes, kind "" monthly / "2" closing) -> success
    std::function<ResultadoEscritor(const QString&, const QString&, const QString&)> GerarMSCCsv;
    std::function<ResultadoEscritor()> ValidarInformacoesComplementaresMSC;
    // Why the MSC of the working year cannot be made at all (no template of
    // that year's layout); empty when it can. Asked before anything else.
    std::function<QString()> MotivoSemLeiauteMSC;
    std::function<ResultadoEscritor(const QString&)> GerarArquivoLabPI;
    // Rebuilds the year's journal (mode "2"); answers what the user is to be
    // shown: the failures, or the revenue left without its bank and VPA
    // pair; empty when there is nothing to say.
    std::function<QString()> GerarLancamentosContabeis;
    // The same rebuild as the MSC pages ask for it, right before their
    // validation: the lines written already in line with the MSC template.
    // Unset: GerarLancamentosContabeis.
    std::function<QString()> GerarLancamentosContabeisMSC;
    // Whether an answer of the two rebuilds above says the rebuild wrote
    // nothing (the journal stays as it was). Unset: no answer does.
    std::function<bool(const QString&)> GeracaoRecusada;
};
EscritoresContabeis& escritoresContabeis();

// Terminal-service mode writes into the operator's profile and then copies
// to the client's folder: each file goes to `destino` under its own name
// (replacing one there) and leaves the profile once copied. A file that
// cannot be copied stays where it was written, so nothing is lost; the
// answer names each of them with the reason.
struct FalhaTransferencia {
    QString arquivo;
    QString motivo;
};
std::vector<FalhaTransferencia> transferirParaCliente(const QStringList& arquivos, const QString& destino);

class ArquivosExternos {
public:
    ArquivosExternos(db::Database& banco, ContextoRotinas c, QString caminhoGeracao);

    // The operator's profile Documents folder (terminal-service staging).
    QString pastaPerfil;

    // The output folder (the dialog while none is set); nullopt after the
    // refusal message.
    std::optional<QString> pastaGeracao();
    // The rebuild question, the rebuild under the lock, the validation.
    // Not done (after kMsgErroValidacaoMsc; the answer carries the
    // validation's reason) when the validation failed: the journal's MSC columns are then not fit
    // for a file.
    ResultadoEscritor atualizarLancamentos();
    // Whether the last atualizarLancamentos was asked to update the journal
    // and did not (refused, or the lock held by another workstation).
    bool diarioAnterior() const { return diarioAnterior_; }

    // The three items. True when the file was written; a failure's message
    // is followed by its reason.
    bool gerarMscCsv();
    bool gerarLabPI();
    // Starts the outside generator (the item stays disabled on the screen).
    bool gerarMscXbrl();

    // The generator's arguments: the configured user, never the database
    // administrator. The password's place stays, empty: the password goes
    // in the generator's environment (kVariavelSenhaXbrl, with the user in
    // kVariavelUsuarioXbrl, the Firebird client's own variables), since a
    // command line is visible to every user of the machine.
    QStringList argumentosXbrl(const QString& pasta, const QString& entidade, const QString& usuario) const;

private:
    // In terminal-service mode the file is written in the profile and then
    // copied to `pasta`; only that file is removed from the profile.
    ResultadoEscritor escrever(const QString& pasta, const QString& nome,
                               const std::function<ResultadoEscritor(const QString&)>& escritor);
    // The year has no MSC template: said (as a failure of the MSC, with why)
    // before any question, folder or rebuild.
    bool semLeiauteMsc();

    db::Database& banco_;
    ContextoRotinas c_;
    QString caminho_;
    bool diarioAnterior_ = false;
};

} // namespace tavrin
