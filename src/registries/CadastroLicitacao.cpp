/*
 * Keeps the procurement records of TBLICITACAO: reads one by its key, checks and saves it, deletes
 * it, and builds the query behind the filtered list. A save runs in a fixed order: licitacaoValida
 * turns the data into a row of column names and hands it to the table's rules, the operator
 * confirms, and only then does the insert or update run. A successful save also replaces the
 * process-wide selected procurement. Duplicate keys on insert and referenced rows on delete are
 * learned from the database's own errors and turned into messages; other database errors pass on
 * to the caller.
 */
#include "registries/CadastroLicitacao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "registries/RegrasCadastros.h"

namespace tavrin {

namespace {

constexpr auto kSqlLerLicitacao = R"(
select * from TBLICITACAO
 where NUMERO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug)";

constexpr auto kSqlInserirLicitacao = R"(
insert into TBLICITACAO (NUMERO, TIPOLICI, UND_GESTORA, DESCRICAO, DTHOMOLOG, QTPROPOSTAS, OBJETOLICI, VALOR,
                         RECIBO_TCE, MMAA, DATACAD, OPERADOR)
values (:numero, :tipo, :ug, :descricao, :dthomolog, :qtpropostas, :objeto, :valor, :recibo, :mmaa, :datacad,
        :operador))";

// The three key columns appear only in the where clause, so an alteration cannot renumber a
// procurement or move it to another modality or unit.
constexpr auto kSqlAlterarLicitacao = R"(
update TBLICITACAO set DESCRICAO = :descricao, DTHOMOLOG = :dthomolog, QTPROPOSTAS = :qtpropostas,
       OBJETOLICI = :objeto, VALOR = :valor, RECIBO_TCE = :recibo, DATACAD = :datacad, OPERADOR = :operador
 where NUMERO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug)";

constexpr auto kSqlExcluirLicitacao = R"(
delete from TBLICITACAO where NUMERO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug)";

// Used both for the row the rules judge and for the one saved, so the two agree that an empty
// receipt number is null.
db::Value textoOuNulo(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}

} // namespace

const QStringList& modalidadesLicitacao()
{
    // Built on the first call and shared by reference afterwards. A new modality belongs at the
    // end: inserting one higher up would shift those below it, and index 6 would no longer give
    // "06".
    static const QStringList lista = {
        QStringLiteral("00 - Não Utilizado pelo TCE-PB"),
        QStringLiteral("01 - Concorrência"),
        QStringLiteral("02 - Tomada de Preços"),
        QStringLiteral("03 - Convite"),
        QStringLiteral("04 - Concurso"),
        QStringLiteral("05 - Leilão"),
        QStringLiteral("06 - Dispensa por Valor"),
        QStringLiteral("07 - Dispensa por outros motivos"),
        QStringLiteral("08 - Inexigível"),
        QStringLiteral("09 - Sem Licitação"),
        QStringLiteral("10 - Pregão Eletrônico"),
        QStringLiteral("11 - Pregão Presencial"),
        QStringLiteral("12 - Adesão a Registro de Preço"),
        QStringLiteral("13 - Chamada Pública"),
        QStringLiteral("14 - RDC - Regime Diferenciado de Contratações Públicas"),
        QStringLiteral("15 - Lei Nº 13.303/2016"),
        QStringLiteral("16 - Lei Nº 13.303/2016 (Art. 29 ou 30)"),
        QStringLiteral("17 - Internacional (GN 2349-9)"),
        QStringLiteral("18 - Internacional (GN 2350-9)"),
        QStringLiteral("19 - Contratação Emergencial de Organização (Art. 12, II da Lei Nº 9.454/2011)"),
        QStringLiteral("20 - Dispensa COVID-19 (Art. 4º da Lei 13.979/2020)"),
        QStringLiteral("21 - Dispensa (Lei 14.133/21)"),
        QStringLiteral("22 - Inexigibilidade (Lei 14.133/21)"),
        QStringLiteral("23 - Concorrência (Lei 14.133/21)"),
        QStringLiteral("24 - Pregão (Lei 14.133/21)"),
        QStringLiteral("25 - Concurso (Lei 14.133/21)"),
        QStringLiteral("26 - Pregão (Medida Provisória 1.047/21)"),
        QStringLiteral("27 - Dispensa (Medida Provisória 1.047/21)"),
    };
    return lista;
}

const QStringList& objetosLicitacao()
{
    // Stored codes start at 1 while the list starts at 0: OBJETOLICI 2 is the entry at index 1,
    // "Compras e Serviços".
    static const QStringList lista = {QStringLiteral("Obras e Serviços de Engenharia"),
                                      QStringLiteral("Compras e Serviços"), QStringLiteral("Alienação ")};
    return lista;
}

bool importacaoTCEDisponivel()
{
    return estadoParaiba(ctx().TituloEstado);
}

// One object for the whole process, handed out by mutable reference: what gravarLicitacao assigns
// is seen by whoever asks next. Until something is assigned it holds empty texts and zero
// proposals.
LicitacaoSelecionada& licitacaoSelecionada()
{
    static LicitacaoSelecionada s;
    return s;
}

std::optional<DadosLicitacao> lerLicitacao(db::Database& banco, const QString& numero, const QString& tipoLici,
                                           const QString& undGestora)
{
    db::Query q(banco);
    q.setSql(QString::fromUtf8(kSqlLerLicitacao));
    q.bind("numero", numero).bind("tipo", tipoLici).bind("ug", undGestora);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // MMAA, DATACAD and OPERADOR are not read back: a save takes them from the context and the
    // current date, or leaves MMAA as stored.
    DadosLicitacao d;
    d.NUMERO = q.field("NUMERO").asString();
    d.TIPOLICI = q.field("TIPOLICI").asString();
    d.UND_GESTORA = q.field("UND_GESTORA").asString();
    d.DESCRICAO = q.field("DESCRICAO").asString();
    d.DTHOMOLOG = q.field("DTHOMOLOG").asDate();
    d.QTPROPOSTAS = q.field("QTPROPOSTAS").asInt();
    d.OBJETOLICI = q.field("OBJETOLICI").asInt();
    d.VALOR = q.field("VALOR").asCurrency();
    d.RECIBO_TCE = q.field("RECIBO_TCE").asString();
    return d;
}

// Inputs left empty go in as null, so the rules can tell "not filled in" from a value: QTPROPOSTAS
// without a value gives null, while a typed 0 gives 0. The keys are column names, unlike the
// placeholder names that gravarLicitacao binds.
db::Params linhaLicitacao(const DadosLicitacao& d)
{
    return {{"NUMERO", d.NUMERO},
            {"TIPOLICI", d.TIPOLICI},
            {"UND_GESTORA", d.UND_GESTORA},
            {"DESCRICAO", d.DESCRICAO},
            {"DTHOMOLOG", d.DTHOMOLOG.isValid() ? db::Value(d.DTHOMOLOG) : db::Value()},
            {"QTPROPOSTAS", d.QTPROPOSTAS ? db::Value(*d.QTPROPOSTAS) : db::Value()},
            {"OBJETOLICI", d.OBJETOLICI},
            {"VALOR", d.VALOR ? db::Value(*d.VALOR) : db::Value()},
            {"RECIBO_TCE", textoOuNulo(d.RECIBO_TCE)}};
}

bool licitacaoValida(db::Database& banco, const DadosLicitacao& d, QString* campoRecusado)
{
    // The table's rules on the row: the first field at fault, in the
    // window's order, named by its caption. Modality 06 refused in Paraíba
    // says why (error) before the refusal naming the modality.
    const auto falha = recusaCadastro(banco, QStringLiteral("TBLICITACAO"), linhaLicitacao(d));
    if (!falha)
        return true;
    // Must keep the order of kRotulosLicitacao, since the index found here picks the caption
    // there: DTHOMOLOG is at 4 and gives "Data de Homologação*". A column not listed gives index
    // -1, for which value() returns an empty caption.
    static const QStringList colunas = {
        QStringLiteral("NUMERO"),     QStringLiteral("TIPOLICI"),  QStringLiteral("UND_GESTORA"),
        QStringLiteral("DESCRICAO"),  QStringLiteral("DTHOMOLOG"), QStringLiteral("QTPROPOSTAS"),
        QStringLiteral("OBJETOLICI"), QStringLiteral("VALOR"),     QStringLiteral("RECIBO_TCE")};
    const QString rotulo = kRotulosLicitacao.value(colunas.indexOf(falha->coluna));
    if (falha->regra == u"licitacao.dispensa-por-valor") {
        ui().error(falha->mensagem);
        ui().warning(msgCampoRecusado(rotulo), kCaptionSistema);
    } else {
        ui().warning(falha->mensagem, kCaptionSistema);
    }
    if (campoRecusado)
        *campoRecusado = rotulo;
    return false;
}

bool gravarLicitacao(db::Database& banco, const DadosLicitacao& d, ModoCadastro modo, QString* campoRecusado)
{
    // The checks come before the question, so the operator is not asked to confirm a row that
    // would be refused.
    if (!licitacaoValida(banco, d, campoRecusado))
        return false;
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    // QTPROPOSTAS and VALOR are dereferenced without a test, so this block depends on the table's
    // rules having refused a row where either is empty. Relaxing those rules means changing these
    // lines too.
    db::Params p{{"numero", d.NUMERO},
                 {"tipo", d.TIPOLICI},
                 {"ug", d.UND_GESTORA},
                 {"descricao", d.DESCRICAO},
                 {"dthomolog", d.DTHOMOLOG},
                 {"qtpropostas", *d.QTPROPOSTAS},
                 {"objeto", d.OBJETOLICI},
                 {"valor", *d.VALOR},
                 {"recibo", textoOuNulo(d.RECIBO_TCE)},
                 {"datacad", QDate::currentDate()},
                 {"operador", ctx().CpfOperador}};
    // Only the insert has a :mmaa placeholder, so the parameter joins the list in this branch
    // alone.
    if (modo == ModoCadastro::Incluir) {
        p.emplace_back("mmaa", ctx().CompetenciaAtual);
        try {
            banco.execute(QString::fromUtf8(kSqlInserirLicitacao), p);
        } catch (const db::DbError& e) {
            // The insert itself finds the duplicate, without a query beforehand, so a key taken by
            // another workstation a moment earlier is caught as well.
            if (!e.isUniqueKey())
                throw;
            ui().error(kMsgLicitacaoJaCadastrada);
            return false;
        }
    } else {
        banco.execute(QString::fromUtf8(kSqlAlterarLicitacao), p);
    }
    // Reached only after the statement succeeded; a refusal, a "no" or a database error leaves the
    // earlier selection as it was.
    licitacaoSelecionada() = {d.NUMERO, d.TIPOLICI, d.UND_GESTORA, *d.QTPROPOSTAS, *d.VALOR};
    return true;
}

bool excluirLicitacao(db::Database& banco, const QString& numero, const QString& tipoLici, const QString& undGestora)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaDelecaoLicitacao))
        return false;
    try {
        banco.execute(QString::fromUtf8(kSqlExcluirLicitacao),
                      {{"numero", numero}, {"tipo", tipoLici}, {"ug", undGestora}});
    } catch (const db::DbError& e) {
        // A foreign key violation means other records still name this procurement, which the
        // operator can be told; other errors go up to the caller.
        if (!e.isForeignKey())
            throw;
        ui().error(kMsgLicitacaoReferenciada, kCaptionAtencao);
        return false;
    }
    return true;
}

// Units whose UND_GESTORA is null are left out, since the code is what a chosen item keeps.
std::vector<OpcaoLista> unidadesGestorasComCodigo(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral(
        R"(select UND_GESTORA, RAZSOC from TBEMPRESA where UND_GESTORA is not null order by UND_GESTORA)"));
    q.open();
    std::vector<OpcaoLista> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field("UND_GESTORA").asString(),
                     q.field("UND_GESTORA").asString() + QStringLiteral(" - ") + q.field("RAZSOC").asString()});
    return r;
}

// Only filters that are filled in add a condition, and conditions are joined by "and". With numero
// "12" and soDaUnidade set, the where part is "NUMERO like :numero and UND_GESTORA = :ug", with
// the parameters "%12%" and the unit.
ConsultaLicitacoes consultaLicitacoes(const FiltroLicitacoes& f)
{
    ConsultaLicitacoes c;
    QStringList condicoes;
    // Holds references to the texts of f, so it must not outlive this call. Another text filter is
    // one more row here; column and parameter names come from this table, and the typed text goes
    // only into the parameters.
    const struct {
        const QString& texto;
        const char* coluna;
        const char* param;
    } buscas[] = {
        {f.numero, "NUMERO", "numero"}, {f.descricao, "DESCRICAO", "descricao"}, {f.competencia, "MMAA", "mmaa"}};
    for (const auto& b : buscas)
        if (!b.texto.isEmpty()) {
            condicoes << QStringLiteral("%1 like :%2").arg(QLatin1String(b.coluna), QLatin1String(b.param));
            c.params.emplace_back(QLatin1String(b.param), QLatin1Char('%') + b.texto + QLatin1Char('%'));
        }
    if (f.soDaUnidade) {
        condicoes << QStringLiteral("UND_GESTORA = :ug");
        c.params.emplace_back(QStringLiteral("ug"), f.unidade);
    }
    // With no condition this stays empty and the query lists the whole table.
    const QString where =
        condicoes.isEmpty() ? QString() : QStringLiteral("where ") + condicoes.join(QStringLiteral(" and "));
    c.sql = QStringLiteral("select * from TBLICITACAO %1 order by NUMERO, TIPOLICI").arg(where);
    return c;
}

} // namespace tavrin
