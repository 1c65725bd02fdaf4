/*
 * Keeps the register of work units and the list of units that take part in each year. A unit
 * passes from incluir or alterar, which fill a DadosUnidade and set modo_, through the page to
 * gravar, which checks it, asks, writes the rows and, for a new unit, then makes its folders and
 * first database. modo_ ties these calls together: gravar does nothing in Lista and falls back to
 * Lista once the data pass the checks. EntidadesExercicio works apart from that, replacing the
 * whole set of units of one year and reading it back. Both windows open only after the same level
 * check.
 */
#include "shell/CadastroUnidades.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/Acesso.h"
#include "kit/CampoRecusado.h"
#include "shell/BancoAnoUnidade.h"
#include "shell/Backup.h"
#include "shell/CadastroOperadores.h"
#include "shell/Estados.h"
#include "shell/Login.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tavrin {

namespace {

// Read by the register's dataset and again by EntidadesExercicio::carregar, so a change of columns
// or order reaches both windows.
const QString kSqlUnidadesAcesso =
    QStringLiteral(R"(select ID, CODIGO, PREFEITURA, CAMINHO, MUNICIPIO, ESTADO from ACESSO order by ID, CODIGO)");
const QString kSqlIdExiste = QStringLiteral(R"(select count(*) from ACESSO where ID = :id)");
const QString kSqlCaminhoExiste = QStringLiteral(R"(select count(*) from ACESSO where CAMINHO = :caminho)");
const QString kSqlInserirUnidade = QStringLiteral(
    R"(insert into ACESSO (ID, CODIGO, PREFEITURA, CAMINHO, MUNICIPIO, ESTADO)
       values (:id, :codigo, :prefeitura, :caminho, :municipio, :estado))");
// CODIGO and CAMINHO stay out of the update: the data folder on disk was named when the unit was
// included, and a changed path would no longer lead to it.
const QString kSqlAlterarUnidade = QStringLiteral(
    R"(update ACESSO set PREFEITURA = :prefeitura, MUNICIPIO = :municipio, ESTADO = :estado where ID = :id)");
const QString kSqlExcluirUnidade = QStringLiteral(R"(delete from ACESSO where ID = :id)");
const QString kSqlParticipantes =
    QStringLiteral(R"(select ID_ENTIDADE from ACESSOANO where ANO = :ano order by ANO, ID_ENTIDADE)");
// Together with kSqlInserirAno this replaces the units of a year. gravar uses the insert alone, to
// add one new unit to its first year.
const QString kSqlApagarAno = QStringLiteral(R"(delete from ACESSOANO where ANO = :ano)");
const QString kSqlInserirAno = QStringLiteral(R"(insert into ACESSOANO (ANO, ID_ENTIDADE) values (:ano, :id))");
const QString kSqlAcessoDoOperador =
    QStringLiteral(R"(select count(*) from ACESSO_OPERADOR where ENTIDADE = :id and CPF_OPERADOR = :cpf)");
const QString kSqlPrefeitura = QStringLiteral(R"(select PREFEITURA from ACESSO where ID = :id)");
const QString kSqlOperadorExiste = QStringLiteral(R"(select count(*) from OPERACAO where CPF = :cpf)");
const QString kSqlAcessoOperador =
    QStringLiteral(R"(insert into ACESSO_OPERADOR (ENTIDADE, CPF_OPERADOR) values (:id, :cpf))");

// Shows the refusal itself, so a caller only has to return false.
bool administrador()
{
    if (ctx().NivelAcesso == 1)
        return true;
    ui().error(kMsgSemPermissao);
    return false;
}

// A unit ID the folders can be named after: 1 to 99 (two digits).
int idValido(const QString& id)
{
    // Zero stands for a refusal, which lets callers use the result as a condition. " 7 " and "07"
    // both give 7; "0", "100" and "7a" give 0.
    bool ok = false;
    const int v = id.trimmed().toInt(&ok);
    return ok && v >= 1 && v <= 99 ? v : 0;
}

// A year the login opens and an installation makes (2018 to 2021).
bool anoValidoUnidade(const QString& ano)
{
    // With exactly four digits, comparing the texts gives the same order as comparing the numbers;
    // the pattern has to be tested first for that to hold.
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
    return re.match(ano).hasMatch() && ano >= kAnoMinimo && ano <= kAnoMaximoInstalacao;
}

// The code becomes part of a folder name, so only unaccented letters and digits pass, with no
// separator, dot or blank.
bool codigoValido(const QString& codigo)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{2}$"));
    return re.match(codigo).hasMatch();
}

} // namespace

// The fields carry the same names as the columns of kSqlUnidadesAcesso, and the methods below read
// them by those names; keep the two lists in step.
CadastroUnidades::CadastroUnidades(db::Database& acesso)
    : banco_(acesso), unidades_(QStringLiteral("tbAcesso"), &acesso, kSqlUnidadesAcesso)
{
    unidades_.addField(QStringLiteral("ID"), db::FieldType::Integer).setLabel(QStringLiteral("ID"));
    unidades_.addField(QStringLiteral("CODIGO"), db::FieldType::String, 2).setLabel(QStringLiteral("Código"));
    unidades_.addField(QStringLiteral("PREFEITURA"), db::FieldType::String, 60)
        .setLabel(QStringLiteral("Unidade de Trabalho"));
    unidades_.addField(QStringLiteral("CAMINHO"), db::FieldType::String, 255).setLabel(QStringLiteral("Caminho"));
    unidades_.addField(QStringLiteral("MUNICIPIO"), db::FieldType::String, 30).setLabel(QStringLiteral("Município"));
    unidades_.addField(QStringLiteral("ESTADO"), db::FieldType::String, 30).setLabel(QStringLiteral("Estado"));
}

CadastroUnidades::~CadastroUnidades() = default;

bool CadastroUnidades::nomePastaValido(const QString& nome)
{
    // The first character can be neither a dot nor a blank, and the whole name has 1 to 40
    // characters. No separator is accepted, so the name stays a single folder level. Two dots in a
    // row are refused anywhere: "Cliente.1" passes, "Cliente..1" does not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_. -]{0,39}$"));
    return re.match(nome).hasMatch() && !nome.contains(QStringLiteral(".."));
}

bool CadastroUnidades::abrir()
{
    if (!administrador())
        return false;
    // The rows are read again at each opening, and a maintenance left halfway is dropped with the
    // return to Lista.
    unidades_.reopen(kSqlUnidadesAcesso);
    modo_ = Modo::Lista;
    return true;
}

void CadastroUnidades::recalcularCaminho(DadosUnidade& d) const
{
    // The parts are simply joined, so PastaPrograma must end with a separator. With "C:/App/" and
    // code "07" the folder is "C:/App/VUSK07/"; under terminal service, with client "Alfa", it is
    // "C:/App/Alfa/VUSK07/". The final slash is needed because criarPastasEBanco appends the year
    // directly.
    const QString programa = ctx().PastaPrograma;
    if (ctx().TerminalService)
        d.caminho = programa + d.clienteTS + QStringLiteral("/VUSK") + d.codigo + u'/';
    else
        d.caminho = programa + QStringLiteral("VUSK") + d.codigo + u'/';
}

DadosUnidade CadastroUnidades::incluir()
{
    modo_ = Modo::Inclusao;
    // The proposal is the highest ID plus one, and gaps are not reused: with 1, 2 and 7 registered
    // it is 8, with code "08". An empty list gives 1. After 99 the proposal is 100, which
    // campoInvalido refuses, so a free ID must then be typed.
    int ultimo = 0;
    for (unidades_.first(); !unidades_.eof(); unidades_.next())
        ultimo = std::max(ultimo, unidades_.value(QStringLiteral("ID")).asInt());
    unidades_.last();
    DadosUnidade d;
    d.id = QString::number(ultimo + 1);
    d.codigo = CompletarZeros(ultimo + 1, 2);
    d.prefeitura = kPrefeituraProposta;
    if (ctx().TerminalService)
        d.clienteTS = kClienteTsProposto;
    // Has to come after the code and the client name are set, since the folder is built from both.
    recalcularCaminho(d);
    d.anoCriacao = ctx().AnoExercicio;
    return d;
}

DadosUnidade CadastroUnidades::alterar()
{
    DadosUnidade d;
    // With no current row the page gets empty fields and modo_ is left as it was.
    if (unidades_.isEmpty())
        return d;
    modo_ = Modo::Alteracao;
    d.id = unidades_.value(QStringLiteral("ID")).asString();
    d.codigo = unidades_.value(QStringLiteral("CODIGO")).asString().trimmed();
    d.prefeitura = unidades_.value(QStringLiteral("PREFEITURA")).asString().trimmed();
    d.caminho = unidades_.value(QStringLiteral("CAMINHO")).asString().trimmed();
    d.municipio = unidades_.value(QStringLiteral("MUNICIPIO")).asString().trimmed();
    d.estado = unidades_.value(QStringLiteral("ESTADO")).asString().trimmed();
    // Here the client field shows the unit's whole folder, not a single name. That would fail
    // nomePastaValido, but campoInvalido tests the client only for an inclusion, and the update
    // does not write it.
    if (ctx().TerminalService)
        d.clienteTS = d.caminho;
    return d;
}

// An existing unit keeps its code and folder, so an alteration leaves at once. Otherwise a valid
// ID replaces the code, even one typed by hand: "7" gives "07". An invalid ID leaves the code
// alone.
void CadastroUnidades::sairId(DadosUnidade& d) const
{
    if (modo_ == Modo::Alteracao)
        return;
    // The code is the ID with two digits, the way "Incluir" proposes it.
    if (const int id = idValido(d.id))
        d.codigo = CompletarZeros(id, 2);
    if (modo_ == Modo::Inclusao)
        recalcularCaminho(d);
}

QString CadastroUnidades::campoInvalido(const DadosUnidade& d) const
{
    // The order of the table decides which field is named: with a code of one character and an
    // empty town, only the code is reported. An inclusion is tested more strictly because its
    // code, year and client name become folder names; an alteration keeps the folder it has, so
    // those tests are waived and only the length of the code is looked at.
    const bool incluindo = modo_ == Modo::Inclusao;
    // The new folders are named only from checked parts.
    const std::pair<bool, const QString&> campos[] = {
        {d.codigo.size() == 2 && (!incluindo || codigoValido(d.codigo)), kCampoCodigoUnidade},
        {d.prefeitura.size() > 4, kCampoPrefeituraUnidade},
        {d.caminho.size() > 5, kCampoCaminhoUnidade},
        {d.municipio.trimmed().size() > 3, kCampoMunicipioUnidade},
        {!incluindo || anoValidoUnidade(d.anoCriacao), kCampoAnoCriacao},
        {EstadosBrasileiros().contains(d.estado), kCampoEstadoUnidade},
        {!d.id.trimmed().isEmpty() && (!incluindo || idValido(d.id)), kCampoIdUnidade},
        {!incluindo || !ctx().TerminalService || nomePastaValido(d.clienteTS), kCampoClienteTs},
    };
    for (const auto& [correto, campo] : campos)
        if (!correto)
            return campo;
    return {};
}

bool CadastroUnidades::gravar(const DadosUnidade& entrada)
{
    // Each save needs its own incluir or alterar first; a second call after one that got past the
    // checks ends here.
    if (modo_ == Modo::Lista)
        return false;
    DadosUnidade d = entrada;
    d.prefeitura = d.prefeitura.toUpper();
    if (modo_ == Modo::Inclusao)
        recalcularCaminho(d); // never a folder typed or kept from an earlier value
    // modo_ is still unchanged at this point, so after a refusal the user can correct the field
    // and save again.
    if (const QString campo = campoInvalido(d); !campo.isEmpty()) {
        ui().warning(msgCampoRecusado(campo, kMsgPreenchaCampos), kCaptionDlgAviso);
        return false;
    }
    // Taken before modo_ is reset, because the rest of the method still has to tell an insert from
    // an update.
    const bool incluindo = modo_ == Modo::Inclusao;
    // Whatever the answer and the outcome, the window goes back to the list.
    modo_ = Modo::Lista;
    if (!ui().question(kCaptionDlgConfirmacao, kMsgConfirmaGravacaoUnidade))
        return false;
    const int id = d.id.trimmed().toInt();
    try {
        if (incluindo) {
            // Asked before the insert so that a repeated ID gets its own message instead of the
            // database's error text.
            if (banco_.value(kSqlIdExiste, {{"id", id}}).asInteger() > 0) {
                ui().error(kMsgIdUnidadeCadastrado, kCaptionDlgErro);
                unidades_.locate(QStringLiteral("CODIGO"), {d.codigo});
                return false;
            }
            if (ctx().TerminalService && banco_.value(kSqlCaminhoExiste, {{"caminho", d.caminho}}).asInteger() > 0) {
                ui().error(kMsgCodigoUnidadeCadastrado, kCaptionDlgErro);
                return false;
            }
            // The unit, its year and the administrator's access are written together or not at
            // all. Each statement takes &t to belong to this transaction; without it, a failure
            // further down would not undo that statement.
            banco_.atomically([&](db::Transaction& t) {
                banco_.execute(kSqlInserirUnidade,
                               {{"id", id},
                                {"codigo", d.codigo},
                                {"prefeitura", d.prefeitura},
                                {"caminho", d.caminho},
                                {"municipio", d.municipio.trimmed()},
                                {"estado", d.estado}},
                               &t);
                // The unit takes part in the year of its first database, and
                // the administrator who made it may open it: the login lists
                // it to him from his next entry.
                banco_.execute(kSqlInserirAno, {{"ano", d.anoCriacao}, {"id", id}}, &t);
                // The access row is written only if the current CPF has a row in OPERACAO;
                // otherwise the unit is still registered, just without access for anyone.
                if (banco_.value(kSqlOperadorExiste, {{"cpf", ctx().CpfOperador}}, &t).asInteger() > 0)
                    banco_.execute(kSqlAcessoOperador, {{"id", id}, {"cpf", ctx().CpfOperador}}, &t);
            });
            // Runs only after the transaction has ended, since folders on disk cannot be rolled
            // back. If the insert fails, none of them is made.
            criarPastasEBanco(d);
        } else {
            banco_.execute(
                kSqlAlterarUnidade,
                {{"id", id}, {"prefeitura", d.prefeitura}, {"municipio", d.municipio.trimmed()}, {"estado", d.estado}});
        }
    } catch (const db::DbError& e) {
        ui().error(e.message(), kCaptionDlgErro);
        return false;
    }
    // The rows are read again before the search, because a unit just included is not yet in the
    // list; the saved unit then becomes the current row.
    unidades_.refresh();
    unidades_.locate(QStringLiteral("ID"), {id});
    return true;
}

// The data folder is named after the code and the backup folder after the ID, so the two can
// differ: ID 7 with code "AB" keeps its data under VUSKAB, while its backup folder is named from
// 7. mkpath also creates missing parents and accepts a folder that is already there.
void CadastroUnidades::criarPastasEBanco(const DadosUnidade& d)
{
    const ContextoTrabalho& c = ctx();
    if (c.TerminalService)
        QDir().mkpath(c.PastaPrograma + d.clienteTS);
    QDir().mkpath(d.caminho);
    QDir().mkpath(c.PastaPrograma + QStringLiteral("Backup/VUSK") + IdDuasCasas(d.id.toInt()) + u'/');
    const QString pastaAno = d.caminho + d.anoCriacao;
    QDir().mkpath(pastaAno);
    const QString destino = pastaAno + QStringLiteral("/DBKVEL.FDB");
    // A database already in the folder (a unit registered again over its
    // old folder) holds data: it is kept, never replaced.
    if (QFile::exists(destino))
        return;
    // A failure here becomes a warning that names the file and goes no further: the unit's rows
    // are already written, so gravar still refreshes the list and returns true.
    try {
        // The year the first installation would make: the reference tables,
        // the year's own budget, the managing unit and the control accounts.
        CriarBancoAnoUnidade(destino, d.anoCriacao.toInt(), {d.prefeitura, d.municipio, d.estado, d.codigo},
                             c.CpfOperador);
    } catch (const std::exception&) {
        ui().warning(kMsgBancoUnidadeNaoCriado + destino, kCaptionDlgAviso);
    }
}

// Acts on the current row and removes only the ACESSO record; the unit's folders and databases
// stay on disk. That is why a unit registered again later can find its old database.
bool CadastroUnidades::excluir()
{
    if (unidades_.isEmpty())
        return false;
    if (!ui().question(kCaptionDlgAviso, kMsgConfirmaDelecaoUnidade))
        return false;
    const int id = unidades_.value(QStringLiteral("ID")).asInt();
    // A DbError is reported as a unit still referred to elsewhere, and the list is read again so
    // that it shows what the table really holds.
    try {
        banco_.execute(kSqlExcluirUnidade, {{"id", id}});
    } catch (const db::DbError&) {
        ui().error(kMsgUnidadeReferenciada, kCaptionDlgErro);
        unidades_.refresh();
        return false;
    }
    unidades_.refresh();
    return true;
}

bool CadastroUnidades::localizar(const QString& codigo)
{
    // An incomplete code is refused without a message: "0" just returns false, while "07" is
    // searched for and brings the warning if no unit has it.
    if (codigo.size() != 2)
        return false;
    if (unidades_.locate(QStringLiteral("CODIGO"), {codigo}))
        return true;
    ui().warning(kMsgUnidadeNaoCadastrada, kCaptionDlgAviso);
    return false;
}

// ---- Participating entities ----

EntidadesExercicio::EntidadesExercicio(db::Database& acesso) : banco_(acesso)
{}

QStringList EntidadesExercicio::anos()
{
    QStringList a;
    for (int ano = 2015; ano <= 2025; ++ano)
        a << QString::number(ano);
    return a;
}

bool EntidadesExercicio::abrir()
{
    if (!administrador())
        return false;
    // The window starts on the exercise being worked in; a change of year calls carregar directly.
    carregar(ctx().AnoExercicio);
    return true;
}

// Sorts every registered unit into one of two lists, according to whether the year has a row for
// it. With units 1, 2 and 3 and rows for 1 and 3, participam_ gets 1 and 3 and naoParticipam_ gets
// 2. Both are cleared first because the same object is loaded again for each year.
void EntidadesExercicio::carregar(const QString& ano)
{
    ano_ = ano;
    participam_.clear();
    naoParticipam_.clear();
    QList<int> doAno;
    db::Query q(banco_);
    q.setSql(kSqlParticipantes);
    q.bind("ano", ano);
    q.open();
    for (; !q.eof(); q.next())
        doAno << q.field("ID_ENTIDADE").asInt();
    db::Query u(banco_);
    u.setSql(kSqlUnidadesAcesso);
    u.open();
    for (; !u.eof(); u.next()) {
        const int id = u.field("ID").asInt();
        const Unidade linha{id, IdDuasCasas(id) + u'-' + u.field("PREFEITURA").asString().trimmed()};
        (doAno.contains(id) ? participam_ : naoParticipam_) << linha;
    }
}

// An empty list is refused, so a year cannot be left without units from here. This refusal and an
// unaccepted year return false with no message.
bool EntidadesExercicio::confirmar(const QString& ano, const QList<int>& participantes)
{
    // Text comparison of the year, as the list offers it.
    if (participantes.isEmpty() || !anoValidoUnidade(ano) || ano < QStringLiteral("2015") ||
        ano >= QStringLiteral("2050"))
        return false;
    if (!ui().question(kCaptionAtencao, QStringLiteral("Deseja Cadastrar participantes no Exercício de ") + ano + u'?'))
        return false;
    // The year's rows are deleted and written anew from the list, so a unit left out of it stops
    // taking part. One transaction covers both steps: if an insert fails, the former set remains.
    banco_.atomically([&](db::Transaction& t) {
        banco_.execute(kSqlApagarAno, {{"ano", ano}}, &t);
        for (int id : participantes)
            banco_.execute(kSqlInserirAno, {{"ano", ano}, {"id", id}}, &t);
    });
    ui().info(QStringLiteral("Cadastro Realizado com Sucesso."));
    // The login lists a unit only to the operators given access to it: a
    // unit ticked here that the administrator himself may not open is named,
    // with what is left to do.
    QStringList semAcesso;
    // Runs after the rows are written and only reads: a unit without access for the current CPF is
    // reported but keeps its place in the year.
    for (int id : participantes)
        if (banco_.value(kSqlAcessoDoOperador, {{"id", id}, {"cpf", ctx().CpfOperador}}).asInteger() == 0)
            semAcesso << IdDuasCasas(id) + u'-' + banco_.value(kSqlPrefeitura, {{"id", id}}).asString().trimmed();
    // Both texts go into one arg call, which fills %1 and %2 in a single pass; a "%2" inside a
    // unit's name would not be taken for the year.
    if (!semAcesso.isEmpty())
        ui().warning(kMsgUnidadesSemAcesso.arg(semAcesso.join(QStringLiteral(", ")), ano), kCaptionAtencao);
    // The lists are rebuilt from the database, not from the list received, so the window shows
    // what was written.
    carregar(ano);
    return true;
}

} // namespace tavrin
