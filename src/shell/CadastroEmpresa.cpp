/*
 * Keeps the managing units of TBEMPRESA through a single dataset whose cursor marks the row being
 * worked on. abrir has to come first: it loads the rows, works out executiva_ and goes to the
 * session's unit. incluir or alterar then put a row in edit, the window fills it, and gravar or
 * cancelar ends the edit and returns modo_ to the list. gravar also carries the saved values into
 * the session context, which the rest of the program reads. alterarData stands apart: it edits,
 * posts and applies one date by itself without touching modo_.
 */
#include "shell/CadastroEmpresa.h"

#include "core/Contexto.h"
#include "core/CpfCnpj.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Rotulos.h"
#include "kit/CampoRecusado.h"
#include "shell/Segredos.h"
#include "shell/Sessao.h"

namespace tavrin {

namespace {

const QString kSqlEmpresas = QStringLiteral(R"(select * from TBEMPRESA order by UND_GESTORA)");
// The daily-decree option belongs to the whole entity: every managing unit takes it.
const QString kSqlDecretoDiario = QStringLiteral(R"(update TBEMPRESA set DECRETO_DIARIO = :decreto)");

// The length test comes first, so a CPF typed with its mask (14 characters) fails here. Comparing
// with SomenteDigitos then refuses 11 characters that are not all digits before ValidarCPF sees
// them.
bool cpfValido(const QString& cpf)
{
    return cpf.size() == 11 && SomenteDigitos(cpf) == cpf && ValidarCPF(cpf);
}

// Same steps as cpfValido for the 14 digits of a CNPJ; one with its mask has 18 characters and
// fails on the length.
bool cnpjValido(const QString& cnpj)
{
    return cnpj.size() == 14 && SomenteDigitos(cnpj) == cnpj && ValidarCNPJ(cnpj);
}

// Decided by the first character alone, and case matters: "201" and "P01" count, "p01", "301" and
// an empty code do not.
bool executivo(const QString& ug)
{
    return ug.startsWith(u'2') || ug.startsWith(u'P');
}

// Trims the value so that a column padded with blanks still compares equal to "S" or "1" and a
// field of blanks counts as empty in the save checks.
QString texto(const db::Dataset& ds, const char* campo)
{
    return ds.value(QString::fromLatin1(campo)).asString().trimmed();
}

} // namespace

// The exact length is tested before the digits so that a half-typed number does not stop the
// operator: a CPF of 10 characters gives nullopt. The manager's CPF and the unit's CNPJ meet the
// stricter test of campoInvalido on save, where an incomplete number is refused.
std::optional<QString> problemaDocumento(const QString& campo, const QString& valor)
{
    if ((campo == "CPFRESP" || campo == "CPF_GESTOR") && valor.size() == 11 && !cpfValido(valor))
        return kMsgCpfInvalido;
    if ((campo == "CNPJ" || campo == "CNPJRESP") && valor.size() == 14 && !cnpjValido(valor))
        return kMsgCnpjInvalido;
    return std::nullopt;
}

// Holds banco by reference and hands its address to the dataset, so the database must outlive this
// object. No rows are read until abrir.
CadastroEmpresa::CadastroEmpresa(db::Database& banco)
    : banco_(banco), empresas_(QStringLiteral("tbEmpresa"), &banco, kSqlEmpresas)
{
    empresas_.setUpdateTable(QStringLiteral("TBEMPRESA"));
}

// A row still in edit or insert is cancelled before the dataset closes, so that half-typed values
// are given up explicitly.
CadastroEmpresa::~CadastroEmpresa()
{
    if (empresas_.active() && empresas_.state() != db::Dataset::State::Browse)
        empresas_.cancel();
    empresas_.close();
}

// Runs at the start and again at the end of each successful gravar, so what it sets has to be
// right on a second call too.
void CadastroEmpresa::abrir()
{
    empresas_.open();
    // The list of managing units under the titles the table gives its
    // identifying columns and its two protected dates.
    db::rotularCampos(empresas_, {{"CNPJ", "C.N.P.J."},
                                  {"RAZSOC", "Nome do Ente"},
                                  {"UND_GESTORA", "Código da Unidade Gestora"},
                                  {"DATA_PROCESSAMENTO", "Data Processamento"},
                                  {"DATA_ENVIO_TCE", "Data de envio TCE"}});
    // Reset before the scan because a save may have changed a unit's code: without it a value of
    // true from an earlier call would stay. One executive unit among the rows is enough to set it.
    executiva_ = false;
    for (int i = 0; i < empresas_.recordCount(); ++i)
        executiva_ = executiva_ || executivo(empresas_.valueAt(i, empresas_.fieldIndex("UND_GESTORA")).asString());
    // Starts on the session's own unit, the row whose dates alterarData agrees to change.
    empresas_.locate(QStringLiteral("UND_GESTORA"), {ctx().UnidadeGestora});
}

// Opens a new row with suggested names for the two signature images, made from the first two
// characters of the entity's name: "07 - X" gives "gestor07" and "contador07". They are bare
// names; gravar adds the folder and the extension when it builds the paths.
void CadastroEmpresa::incluir()
{
    empresas_.append();
    const QString sufixo = ctx().NomeEntidade.left(2);
    empresas_.setValue(QStringLiteral("IMG_GESTOR"), QStringLiteral("gestor") + sufixo);
    empresas_.setValue(QStringLiteral("IMG_CONTADOR"), QStringLiteral("contador") + sufixo);
    modo_ = Modo::Inclusao;
}

// With no rows there is nothing to edit, and modo_ stays as it was.
void CadastroEmpresa::alterar()
{
    if (empresas_.isEmpty())
        return;
    empresas_.edit();
    modo_ = Modo::Alteracao;
}

// Starts from all four checks closed and opens those that the access level, the mode and the
// executive unit allow.
ChecksHabilitados CadastroEmpresa::checksHabilitados() const
{
    ChecksHabilitados h;
    h.controlar = ctx().NivelAcesso == 1;
    if (modo_ == Modo::Inclusao) {
        // A new row has no saved code to judge by, so the decree check opens only while no
        // executive unit exists. The simples and bloquear checks stay closed during an inclusion.
        h.decreto = !executiva_;
    } else {
        h.simples = h.bloquear = true;
        // Once an executive unit exists, the decree option is changed from its row alone. With
        // units "201" and "301" the check is open on 201 and closed on 301; with 301 alone it is
        // open there.
        h.decreto = !(executiva_ && !executivo(texto(empresas_, "UND_GESTORA")));
    }
    return h;
}

// The reverse of what gravar writes. A blank or unexpected value reads as false, and OPSIMPLES is
// the one that uses "1" and "2" in place of "S" and "N".
OpcoesEmpresa CadastroEmpresa::opcoesDaLinha() const
{
    OpcoesEmpresa o;
    o.controlarEmpenho = texto(empresas_, "CONTROLE_EMPENHO") == "S";
    o.optanteSimples = texto(empresas_, "OPSIMPLES") == "1";
    o.bloquearSaldo = texto(empresas_, "BLOQUEARSALDO") == "S";
    o.decretoDiario = texto(empresas_, "DECRETO_DIARIO") == "S";
    return o;
}

// Works out the conditions on the row as it stands in edit, then returns the caption of the first
// that fails. The CNPJ is tested twice: one of 13 characters is named before an empty Razão
// Social, while one of 14 with wrong check digits is named only after the manager's CPF.
QString CadastroEmpresa::campoInvalido() const
{
    const db::Dataset& e = empresas_;
    // In the order the save checks them, each with its caption in the window
    // (the manager's CPF with whose it is: the window's "C.P.F *" is beside
    // the manager's name).
    const std::pair<const char*, bool> campos[] = {
        {"Código Unid. Gestora*", !texto(e, "UND_GESTORA").isEmpty()},
        {"C.N.P.J.*", texto(e, "CNPJ").size() == 14},
        {"Poder/Orgão*", !texto(e, "MSC_PO").isEmpty()},
        {"Razão Social*", !texto(e, "RAZSOC").isEmpty()},
        {"Nome do Prefeito Municipal*", !texto(e, "PREFEITO").isEmpty()},
        {"Nome do Gestor*", !texto(e, "GESTOR").isEmpty()},
        {"C.P.F do Gestor", cpfValido(texto(e, "CPF_GESTOR"))},
        {"C.N.P.J.*", cnpjValido(texto(e, "CNPJ"))},
        {"Img Assin. Gestor*", !texto(e, "IMG_GESTOR").isEmpty()},
        {"Img Assin. Contador*", !texto(e, "IMG_CONTADOR").isEmpty()},
    };
    for (const auto& [rotulo, valido] : campos)
        if (!valido)
            return rotuloDoCampo(QString::fromUtf8(rotulo));
    return {};
}

bool CadastroEmpresa::dadosValidos() const
{
    return campoInvalido().isEmpty();
}

bool CadastroEmpresa::gravar(const OpcoesEmpresa& o)
{
    // Nothing is in edit, so there is nothing to save; returns without a message.
    if (empresas_.state() == db::Dataset::State::Browse)
        return false;
    // The checks come before the question, so the operator is not asked to confirm a row that
    // would then be refused.
    if (const QString campo = campoInvalido(); !campo.isEmpty()) {
        ui().error(msgCampoRecusado(campo, kMsgDadosInvalidosGravacao));
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmaGravacaoArquivo))
        return false;
    empresas_.setValue(QStringLiteral("TIPOCNPJ"), QStringLiteral("1"));
    // The checks arrive in o and enter the row only after the confirmation: answering no leaves
    // the stored options in the row as they were.
    empresas_.setValue(QStringLiteral("CONTROLE_EMPENHO"),
                       o.controlarEmpenho ? QStringLiteral("S") : QStringLiteral("N"));
    empresas_.setValue(QStringLiteral("OPSIMPLES"), o.optanteSimples ? QStringLiteral("1") : QStringLiteral("2"));
    empresas_.setValue(QStringLiteral("BLOQUEARSALDO"), o.bloquearSaldo ? QStringLiteral("S") : QStringLiteral("N"));
    empresas_.setValue(QStringLiteral("DECRETO_DIARIO"), o.decretoDiario ? QStringLiteral("S") : QStringLiteral("N"));
    // Copied now because the reload further down moves the cursor, and the row could no longer be
    // counted on to be this one.
    const QString ug = texto(empresas_, "UND_GESTORA");
    const QString imgGestor = texto(empresas_, "IMG_GESTOR");
    const QString imgContador = texto(empresas_, "IMG_CONTADOR");
    try {
        // post closes the edit in the dataset only; the table changes in applyUpdates below. That
        // is why a refusal has to reopen the edit.
        empresas_.post();
        // The row first: it is found by its values as read, which the
        // update of every unit's decree option would change under it.
        banco_.atomically([&](db::Transaction& t) {
            empresas_.applyUpdates(db::Dataset::ApplyMode::AllOrNothing, &t);
            banco_.execute(kSqlDecretoDiario,
                           {{"decreto", o.decretoDiario ? QStringLiteral("S") : QStringLiteral("N")}}, &t);
        });
    } catch (const db::DbError& e) {
        // The row stays as typed, in edit, for the operator to mend and save again.
        if (empresas_.state() == db::Dataset::State::Browse)
            empresas_.edit();
        // A code or CNPJ another managing unit has is named in Portuguese,
        // never by the constraint the database refused it with.
        if (e.isUniqueKey())
            ui().error(e.message().contains(QLatin1String("UNQ1_TBEMPRESA"), Qt::CaseInsensitive)
                           ? kMsgUnidadeGestoraDuplicada.arg(ug)
                           : kMsgCnpjUnidadeDuplicado.arg(texto(empresas_, "CNPJ")));
        else
            ui().error(QString::fromUtf8(e.what()));
        // modo_ is left alone, so the operator can correct the row and call gravar again, or
        // cancelar to drop it.
        return false;
    }
    // The officials' names, CNPJ and dates of the session follow the saved
    // row: what is printed next carries them.
    RecarregarUnidadeGestora(banco_);
    ContextoTrabalho& c = ctx();
    // Only the session's own unit changes the signature files in use. The name "gestor07" becomes
    // the program's path for Config\gestor07.bmp.
    if (ug == c.UnidadeGestora) {
        c.ArquivoAssinaturaGestor = c.caminhoPrograma(QStringLiteral("Config\\") + imgGestor + QStringLiteral(".bmp"));
        c.ArquivoAssinaturaContador =
            c.caminhoPrograma(QStringLiteral("Config\\") + imgContador + QStringLiteral(".bmp"));
    }
    empresas_.refresh();
    abrir();
    // abrir has just moved the cursor to the session's unit, so the saved row is looked up again
    // before it is read.
    empresas_.locate(QStringLiteral("UND_GESTORA"), {ug});
    c.CaminhoGeracao = texto(empresas_, "CAMINHO_GERACAO");
    // The balance lock follows the session's unit, not the one just saved. The cursor ends on that
    // unit, and if it is not found BloquearSaldo keeps its former value.
    if (empresas_.locate(QStringLiteral("UND_GESTORA"), {c.UnidadeGestora}))
        c.BloquearSaldo = texto(empresas_, "BLOQUEARSALDO");
    modo_ = Modo::Lista;
    return true;
}

// Undoes in two stages: first the open edit, then any change already posted to the dataset. With
// neither pending it only returns modo_ to the list.
void CadastroEmpresa::cancelar()
{
    if (empresas_.state() != db::Dataset::State::Browse)
        empresas_.cancel();
    // A row a refused save had posted is dropped too: the next save would
    // send it again.
    if (empresas_.changeCount() > 0)
        empresas_.cancelUpdates();
    modo_ = Modo::Lista;
}

bool CadastroEmpresa::excluir()
{
    if (empresas_.isEmpty() || !ui().question(kCaptionSistema, kMsgConfirmaDelecao))
        return false;
    try {
        // Removes the row from the dataset; applyUpdates then sends the delete to the table.
        empresas_.deleteRecord();
        empresas_.applyUpdates();
    } catch (const db::DbError&) {
        // Takes back the pending delete, so that the row returns to the list and a later save does
        // not send the delete again.
        empresas_.cancelUpdates();
        ui().warning(kMsgUGReferenciada);
        return false;
    }
    return true;
}

// Both dates share one path; qual picks the column, the texts and the context field. The guards
// run from cheapest to costliest: access level, unit, password, then the date itself.
bool CadastroEmpresa::alterarData(Data qual)
{
    ContextoTrabalho& c = ctx();
    const bool processamento = qual == Data::Processamento;
    if (c.NivelAcesso != 1) {
        ui().warning(kMsgAcessoNaoAutorizado);
        return false;
    }
    // The row under the cursor must be the session's unit, because the month checked and the date
    // updated below both belong to the session.
    const QString ug = texto(empresas_, "UND_GESTORA");
    if (ug != c.UnidadeGestora) {
        ui().warning(QStringLiteral("Para alterar a data de processamento da UG: ") + ug + QStringLiteral(" - ") +
                     texto(empresas_, "NOMERESUMIDO") + QStringLiteral(", ") +
                     QStringLiteral("você precisa altear o grupo de trabalho."));
        return false;
    }
    const auto autorizacao =
        ui().password(processamento ? QStringLiteral("Senha para alterar a data de processamento")
                                    : QStringLiteral("Senha para alterar a data de envio para o TCE"),
                      QStringLiteral("Autorização do Contador"));
    // Giving no password ends like a wrong one; the first test also keeps an empty answer from
    // being dereferenced.
    if (!autorizacao || !confereAutorizacaoContador(*autorizacao, c.CnpjEntidade)) {
        ui().warning(kMsgSenhaInvalidaContador);
        return false;
    }
    const QString campo = processamento ? QStringLiteral("DATA_PROCESSAMENTO") : QStringLiteral("DATA_ENVIO_TCE");
    const QString prompt = processamento ? QStringLiteral("Data de processamento atual ") + c.DataProcessamento
                                         : QStringLiteral("Data de envio atual: ") + c.DataEnvioTCE;
    // The processing date suggests today, while the sending date suggests the one stored in the
    // row.
    const QString inicial = processamento ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                                          : empresas_.value(campo).asDate().toString(QStringLiteral("dd/MM/yyyy"));
    const auto resposta = ui().input(kCaptionSistema, prompt + QStringLiteral("\r\rInforme a nova data: "), inicial);
    if (!resposta)
        return false;
    QString digitada = resposta->trimmed();
    // Eight characters are taken as a date typed without slashes: "05032024" becomes "05/03/2024".
    if (digitada.size() == 8)
        digitada = digitada.left(2) + u'/' + digitada.mid(2, 2) + u'/' + digitada.mid(4);
    const QDate data = QDate::fromString(digitada, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        ui().error(kMsgDataInvalida);
        return false;
    }
    // The new date must fall in the session's month: 05/03/2024 gives "032024", the form
    // CompetenciaAtual has to have.
    if (data.toString(QStringLiteral("MMyyyy")) != c.CompetenciaAtual) {
        ui().error(kMsgDataForaCompetencia);
        return false;
    }
    empresas_.edit();
    empresas_.setValue(campo, data);
    empresas_.post();
    // The context is updated only after this returns, so an error thrown here leaves the session
    // with its former date.
    empresas_.applyUpdates();
    (processamento ? c.DataProcessamento : c.DataEnvioTCE) = data.toString(QStringLiteral("dd/MM/yyyy"));
    ui().info(processamento ? kMsgDataAtualizada : kMsgDataEnvioAtualizada);
    return true;
}

} // namespace tavrin
