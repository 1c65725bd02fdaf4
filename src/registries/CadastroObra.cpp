/*
 * Keeps the public works of TBOBRA: the operator's save and delete, and the import of works from
 * the audit court's service. The manual save sets what the budget requires, runs the table's
 * rules, asks, and then inserts or updates; the delete locks the row and looks for uses before
 * removing it. The import downloads one file per managing unit, reads them into memory through
 * layoutObraTCE, and writes them in a single transaction only when no line was faulty. Manual save
 * and import share parametros and the insert statement, and each adds MMAA itself.
 */
#include "registries/CadastroObra.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Download.h"
#include "core/Interaction.h"
#include "db/FalhaBanco.h"
#include "db/Query.h"
#include "db/TravaLinha.h"
#include "kit/CampoRecusado.h"
#include "registries/ImportacaoLicitacoesTCE.h"
#include "registries/RegrasCadastros.h"
#include "registries/Registry.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>

namespace tavrin {

namespace {

// Asked before an insert by both the manual save, which refuses a number already present, and the
// import, which skips it.
constexpr auto kSqlObraExiste = R"(select count(*) from TBOBRA where NUMERO = :numero)";
constexpr auto kSqlInserirObra = R"(
insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, SITUACAO, PRAZOCONC,
                    DTINICIO, DTFINAL, DTRECEB, VLEMPANT, VLPAGANT, MMAA, DATACAD, INCORPORA, VLORCADO,
                    CONTABIL_PCASP, OPERADOR, UND_GESTORA, GERAR_INFO, RECIBO_TCE)
values (:numero, :dtcadastro, :descricao, :localizacao, :tipo, :categoria, :fonterec, :situacao, :prazoconc,
        :dtinicio, :dtfinal, :dtreceb, :vlempant, :vlpagant, :mmaa, :datacad, :incorpora, :vlorcado,
        :contabil, :operador, :ug, :gerar, :recibo))";
// A null :mmaa keeps the stored MMAA through the coalesce; gravarObra relies on this for works of
// other months. NUMERO only locates the row and is never changed.
constexpr auto kSqlAlterarObra = R"(
update TBOBRA set DTCADASTRO = :dtcadastro, DESCRICAO = :descricao, LOCALIZACAO = :localizacao, TIPO = :tipo,
       CATEGORIA = :categoria, FONTEREC = :fonterec, SITUACAO = :situacao, PRAZOCONC = :prazoconc,
       DTINICIO = :dtinicio, DTFINAL = :dtfinal, DTRECEB = :dtreceb, VLEMPANT = :vlempant, VLPAGANT = :vlpagant,
       MMAA = coalesce(:mmaa, MMAA), DATACAD = :datacad, INCORPORA = :incorpora, VLORCADO = :vlorcado,
       CONTABIL_PCASP = :contabil, OPERADOR = :operador, UND_GESTORA = :ug, GERAR_INFO = :gerar,
       RECIBO_TCE = :recibo
 where NUMERO = :numero)";
constexpr auto kSqlExcluirObra = R"(delete from TBOBRA where NUMERO = :numero)";
// No key ties a work to what names it (restos a pagar carry numbers of works
// of earlier years, and years already kept may name works no longer
// registered), so the delete looks for them itself. It first locks the row,
// the lock a commitment's save takes on the work it names: a save under way
// on another workstation is waited for, and its commitment is then seen.
// A liquidation names its work through its commitment.
constexpr auto kSqlTravarObra = R"(select NUMERO from TBOBRA where NUMERO = :numero with lock)";
// RDB$DATABASE is Firebird's one-row system table, so the query returns exactly one row: the sum
// of both counts. A new table that names works by number needs its own count added here, or the
// delete will not notice it.
constexpr auto kSqlObraEmUso = R"(
select (select count(*) from TBEMPENHO where NUMEROOBRA = :numero)
     + (select count(*) from TBRESTOSAPG where NUMEROOBRA = :numero)
  from RDB$DATABASE)";
// This order is also the order in which the import downloads the units and reports their counts.
constexpr auto kSqlUnidadesGestorasObra = R"(
select UND_GESTORA from TBEMPRESA where UND_GESTORA is not null order by UND_GESTORA)";

db::Value dataOuNula(const QDate& d)
{
    return d.isValid() ? db::Value(d) : db::Value();
}
db::Value textoOuNuloObra(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}

// Year and month as AAAAMM, to compare with the active competência.
int anoMes(const QDate& d)
{
    // 17 May 2024 gives 202405, so a plain integer comparison orders months across years. An
    // invalid QDate has year and month 0 and gives 0, which counts as earlier than any real month;
    // callers that need a date test it first.
    return d.year() * 100 + d.month();
}
int anoMesAtual()
{
    const QString c = ctx().CompetenciaAtual;
    // The active competência is text with the month first: "052024" gives 2024 * 100 + 5 = 202405,
    // the same form as anoMes.
    return c.mid(2, 4).toInt() * 100 + c.left(2).toInt();
}

// Both ends are included and codes are padded to two digits: codigosObra(1, 36) gives "01" to
// "36".
QStringList codigosObra(int de, int ate)
{
    QStringList r;
    for (int i = de; i <= ate; ++i)
        r << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return r;
}

// "1" to "n": the one-character codes.
QStringList umAte(int n)
{
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << QString::number(i);
    return r;
}

// Binds by placeholder name for both the insert and the update, so a column added to one statement
// needs its entry here and its place in the other. MMAA is left out on purpose: insert and import
// take the active competência, while an alteration may pass null. DATACAD and OPERADOR are stamped
// here, so whoever saves last is the one recorded.
db::Params parametros(const DadosObra& d)
{
    return {{"numero", d.NUMERO},
            {"dtcadastro", d.DTCADASTRO},
            {"descricao", d.DESCRICAO},
            {"localizacao", d.LOCALIZACAO},
            {"tipo", d.TIPO},
            {"categoria", d.CATEGORIA},
            {"fonterec", d.FONTEREC},
            {"situacao", d.SITUACAO},
            {"prazoconc", d.PRAZOCONC},
            {"dtinicio", dataOuNula(d.DTINICIO)},
            {"dtfinal", dataOuNula(d.DTFINAL)},
            {"dtreceb", dataOuNula(d.DTRECEB)},
            {"vlempant", d.VLEMPANT},
            {"vlpagant", d.VLPAGANT},
            {"datacad", QDate::currentDate()},
            {"incorpora", d.INCORPORA},
            {"vlorcado", d.VLORCADO},
            {"contabil", textoOuNuloObra(d.CONTABIL_PCASP)},
            {"operador", ctx().CpfOperador},
            {"ug", textoOuNuloObra(d.UND_GESTORA)},
            {"gerar", d.GERAR_INFO},
            {"recibo", d.RECIBO_TCE ? db::Value(*d.RECIBO_TCE) : db::Value()}};
}

} // namespace

// Codes start at 01, so a code is one more than its index: "07 - Escola" is at index 6. The import
// accepts codigosObra(1, 36), so a type added here must widen that range too, or lines carrying it
// are not among the accepted codes.
const QStringList& tiposObra()
{
    static const QStringList lista = {
        QStringLiteral("01 - Abastecimento d'água"),
        QStringLiteral("02 - Açude / Barragem"),
        QStringLiteral("03 - Bueiro"),
        QStringLiteral("04 - Pronto Socorro"),
        QStringLiteral("05 - Creche"),
        QStringLiteral("06 - Eletrificação"),
        QStringLiteral("07 - Escola"),
        QStringLiteral("08 - Estrada de Terra"),
        QStringLiteral("09 - Galeria Pluvial"),
        QStringLiteral("10 - Ginásio Poliesportivo / Quadra de Esporte"),
        QStringLiteral("11 - Hospital"),
        QStringLiteral("12 - Mercado Público / Abatedouro"),
        QStringLiteral("13 - Passagem Molhada"),
        QStringLiteral("14 - Pavimentação em Asfalto"),
        QStringLiteral("15 - Pavimentação em Paralelepípedo"),
        QStringLiteral("16 - Poço Amazonas"),
        QStringLiteral("17 - Poço Artesiano"),
        QStringLiteral("18 - Ponte"),
        QStringLiteral("19 - Posto de Saúde"),
        QStringLiteral("20 - Praça"),
        QStringLiteral("21 - Presídio"),
        QStringLiteral("22 - Saneamento Básico"),
        QStringLiteral("23 - Unidade habitacional"),
        QStringLiteral("24 - Outras"),
        QStringLiteral("25 - Aeroporto"),
        QStringLiteral("26 - Adutora"),
        QStringLiteral("27 - Aterro sanitário"),
        QStringLiteral("28 - Caixa d´água"),
        QStringLiteral("29 - Cisterna"),
        QStringLiteral("30 - Canal"),
        QStringLiteral("31 - Módulo sanitário"),
        QStringLiteral("32 - Muro de contensão de aterros"),
        QStringLiteral("33 - Passarelas"),
        QStringLiteral("34 - Poço tubular"),
        QStringLiteral("35 - Viaduto"),
        QStringLiteral("36 - PSF"),
    };
    return lista;
}

// The code is the position counted from 1 and is not part of the text. gravarObrasTCE depends on
// it: "3" is "Recuperação" and "4" is "Reforma", so reordering the list would change which
// imported works count as new assets.
const QStringList& categoriasObra()
{
    static const QStringList lista = {QStringLiteral("Ampliação"),
                                      QStringLiteral("Construção"),
                                      QStringLiteral("Recuperação"),
                                      QStringLiteral("Reforma"),
                                      QStringLiteral("Ampliação e Recuperação"),
                                      QStringLiteral("Ampliação e Reforma")};
    return lista;
}

// Six entries, matching the codes "1" to "6" that the import layout accepts for FONTEREC; the two
// must grow together.
const QStringList& fontesRecursoObra()
{
    static const QStringList lista = {QStringLiteral("Próprios"),          QStringLiteral("Estaduais"),
                                      QStringLiteral("Federais"),          QStringLiteral("Próprios/Estaduais"),
                                      QStringLiteral("Próprios/Federais"), QStringLiteral("Outros")};
    return lista;
}

const QStringList& situacoesObra()
{
    static const QStringList lista = {QStringLiteral("Em Andamento"), QStringLiteral("Paralizada"),
                                      QStringLiteral("Em Rítimo Lento")};
    return lista;
}

// The year is taken from the fifth to the eighth character: "00122024" gives 2024 and passes,
// "00121999" is refused. A number too short to hold a year, or one with letters there, converts to
// 0 and is refused as well.
bool anoNumeroObraValido(const QString& numero)
{
    return numero.mid(4, 4).toInt() >= 2000;
}

// Same test as anoNumeroObraValido, with the warning shown; the silent form serves callers that
// word the refusal themselves.
bool verificarNumeroObra(const QString& numero)
{
    if (anoNumeroObraValido(numero))
        return true;
    ui().warning(kMsgNumeroObraRegra, kCaptionSistema);
    return false;
}

bool verificarDataCadastroObra(const QDate& data)
{
    // Tested before the month comparison, because an invalid date gives 0 in anoMes and would pass
    // as an early month.
    if (!data.isValid()) {
        ui().error(kMsgDataCadastroObra);
        return false;
    }
    // Whole months are compared, so the day plays no part: with the active competência at 202405,
    // 31 May 2024 is accepted and 1 June 2024 is refused.
    if (anoMes(data) > anoMesAtual()) {
        ui().warning(kMsgDataCadastroCompetencia, kCaptionSistema);
        return false;
    }
    return true;
}

// Follows the same two steps as the registration date, with its own messages: an empty start date
// is refused here, although the import layout allows zeros for it.
bool verificarDataInicioObra(const QDate& data)
{
    if (!data.isValid()) {
        ui().error(kMsgDataInicioObra);
        return false;
    }
    if (anoMes(data) > anoMesAtual()) {
        ui().warning(kMsgDataInicioCompetencia, kCaptionSistema);
        return false;
    }
    return true;
}

// The limit itself counts: a budget of exactly fromUnits(10000) already makes it mandatory.
bool geopbObrigatorio(Currency valorOrcado)
{
    return valorOrcado >= Currency::fromUnits(10000);
}

// Keyed by column name for the table's rules, where parametros is keyed by placeholder for the
// SQL. CONTABIL_PCASP and UND_GESTORA go to the rules as typed, even when empty; they turn into
// null only when saved. MMAA, DATACAD and OPERADOR are absent because the save fills them in, not
// the operator.
db::Params linhaObra(const DadosObra& d)
{
    return {{"NUMERO", d.NUMERO},
            {"DTCADASTRO", dataOuNula(d.DTCADASTRO)},
            {"DESCRICAO", d.DESCRICAO},
            {"LOCALIZACAO", d.LOCALIZACAO},
            {"TIPO", d.TIPO},
            {"CATEGORIA", d.CATEGORIA},
            {"FONTEREC", d.FONTEREC},
            {"SITUACAO", d.SITUACAO},
            {"PRAZOCONC", d.PRAZOCONC},
            {"DTINICIO", dataOuNula(d.DTINICIO)},
            {"DTFINAL", dataOuNula(d.DTFINAL)},
            {"DTRECEB", dataOuNula(d.DTRECEB)},
            {"VLEMPANT", d.VLEMPANT},
            {"VLPAGANT", d.VLPAGANT},
            {"INCORPORA", d.INCORPORA},
            {"VLORCADO", d.VLORCADO},
            {"CONTABIL_PCASP", d.CONTABIL_PCASP},
            {"UND_GESTORA", d.UND_GESTORA},
            {"GERAR_INFO", d.GERAR_INFO},
            {"RECIBO_TCE", d.RECIBO_TCE ? db::Value(*d.RECIBO_TCE) : db::Value()}};
}

bool obraValida(db::Database& banco, const DadosObra& d, QString* campoRecusado)
{
    // The table's rules on the row. Each failure that says its own fault is
    // shown, then the window's refusal, naming the first field at fault in
    // the window's order (none when only the others failed).
    static const QHash<QString, QString> rotulos = {
        {QStringLiteral("NUMERO"), kRotuloNumeroObra},       {QStringLiteral("DTCADASTRO"), kRotuloDataCadastroObra},
        {QStringLiteral("DESCRICAO"), kRotuloDescricaoObra}, {QStringLiteral("LOCALIZACAO"), kRotuloLocalizacaoObra},
        {QStringLiteral("PRAZOCONC"), kRotuloPrazoObra},     {QStringLiteral("DTINICIO"), kRotuloInicioObra}};
    const auto falhas = recusasCadastro(banco, QStringLiteral("TBOBRA"), linhaObra(d));
    if (falhas.empty())
        return true;
    // The generic text stands until a failure brings a more specific one, and an empty campo means
    // no captioned field has failed yet.
    QString recusa = kMsgInformacoesInvalidas, campo;
    for (const regras::FalhaRegra& f : falhas) {
        // A column without a caption returns an empty text, so the search goes on to the next
        // failure until one has a caption.
        if (campo.isEmpty())
            campo = rotulos.value(f.coluna);
        // Messages that begin with the generic text are held back for the single closing warning,
        // and the first that adds something to it wins. For example, a failed DESCRICAO with such
        // a text followed by a DTINICIO with its own message shows the date's warning first, then
        // closes with the description's refusal and returns the description's caption.
        if (!f.mensagem.startsWith(kMsgInformacoesInvalidas))
            ui().warning(f.mensagem, kCaptionSistema);
        else if (recusa == kMsgInformacoesInvalidas)
            recusa = f.mensagem;
    }
    // May be set to an empty text, when none of the failed columns has a caption.
    if (campoRecusado)
        *campoRecusado = campo;
    ui().warning(recusa, kCaptionSistema);
    return false;
}

// Takes the work by value because GERAR_INFO may be changed below; the caller's copy keeps what
// was typed.
bool gravarObra(db::Database& banco, DadosObra d, ModoCadastro modo, QString* campoRecusado)
{
    // Comes before the checks, so the rules judge the row exactly as it will be saved.
    if (geopbObrigatorio(d.VLORCADO))
        d.GERAR_INFO = QStringLiteral("S");
    if (!obraValida(banco, d, campoRecusado))
        return false;
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    db::Params p = parametros(d);
    if (modo == ModoCadastro::Incluir) {
        // Asked after the confirmation and before the insert, so a number already taken gets its
        // own message instead of a database error.
        if (banco.value(QString::fromUtf8(kSqlObraExiste), {{"numero", d.NUMERO}}).asInteger() > 0) {
            ui().error(kMsgObraJaCadastrada);
            return false;
        }
        p.emplace_back("mmaa", ctx().CompetenciaAtual);
        banco.execute(QString::fromUtf8(kSqlInserirObra), p);
    } else {
        // A work registered in the active competência takes it; an older one keeps its MMAA.
        const bool daCompetencia = anoMes(d.DTCADASTRO) == anoMesAtual();
        // With 052024 active, a work registered on 10 May 2024 is stamped "052024"; one registered
        // on 10 March 2024 passes null, which the update's coalesce turns into the MMAA already
        // stored.
        p.emplace_back("mmaa", daCompetencia ? db::Value(ctx().CompetenciaAtual) : db::Value());
        banco.execute(QString::fromUtf8(kSqlAlterarObra), p);
    }
    return true;
}

bool excluirObra(db::Database& banco, const QString& numero)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaDelecaoObra))
        return false;
    // Set inside the transaction and read after it. It stays false when the row had already
    // vanished, so that case ends as a successful delete.
    bool emUso = false;
    try {
        // Lock, count and delete must run in the same transaction: a row lock lasts until its
        // transaction ends, so splitting them would let a commitment naming the work slip in
        // between the count and the delete.
        banco.atomically([&](db::Transaction& t) {
            // A work another workstation deleted meanwhile is gone either way.
            if (!db::travarLinhas(banco, t, QString::fromUtf8(kSqlTravarObra), {{"numero", numero}}))
                return;
            emUso = banco.value(QString::fromUtf8(kSqlObraEmUso), {{"numero", numero}}, &t).asInteger() > 0;
            if (!emUso)
                banco.execute(QString::fromUtf8(kSqlExcluirObra), {{"numero", numero}}, &t);
        });
    } catch (const db::DbError& e) {
        // Should the database itself refuse because of a key, the operator gets the same answer as
        // when the count finds a use.
        if (!e.isForeignKey())
            throw;
        emUso = true;
    }
    // The message waits until the transaction is over, so an open dialog does not keep the row
    // locked for other workstations.
    if (emUso) {
        ui().error(kMsgObraReferenciada, kCaptionAtencao);
        return false;
    }
    return true;
}

// Each entry gives the column, start, length and kind, and for coded fields the accepted codes.
// From DTCADASTRO on, each field begins where the one before ends (31 + 143 = 174, 174 + 255 =
// 429), so changing one length means moving those after it. The last field, VLORCADO, ends at 478.
// The names must match those gravarObrasTCE asks for.
const LayoutLinha& layoutObraTCE()
{
    // The location is read from position 31: positions 23-30 hold the
    // registration date, and a location starting inside it would carry the
    // date's digits.
    static const LayoutLinha l{QStringLiteral("obras"),
                               {{QStringLiteral("NUMERO"), 7, 8, Campo::Digitos},
                                {QStringLiteral("DTCADASTRO"), 23, 8, Campo::Data},
                                {QStringLiteral("LOCALIZACAO"), 31, 143, Campo::Texto},
                                {QStringLiteral("DESCRICAO"), 174, 255, Campo::Texto},
                                {QStringLiteral("TIPO"), 429, 2, Campo::Digitos, codigosObra(1, 36)},
                                {QStringLiteral("CATEGORIA"), 431, 1, Campo::Texto, umAte(6)},
                                {QStringLiteral("PRAZOCONC"), 432, 6, Campo::Digitos},
                                {QStringLiteral("DTINICIO"), 438, 8, Campo::DataOuZeros},
                                {QStringLiteral("DTFINAL"), 446, 8, Campo::DataOuZeros},
                                {QStringLiteral("DTRECEB"), 454, 8, Campo::DataOuZeros},
                                {QStringLiteral("FONTEREC"), 462, 1, Campo::Texto, umAte(6)},
                                {QStringLiteral("VLORCADO"), 463, 16, Campo::Valor}}};
    return l;
}

std::vector<CamposLinha> lerRespostaObrasTCE(const QStringList& linhas)
{
    std::vector<CamposLinha> obras;
    // Lines of 15 characters or fewer are skipped as holding no work, but they still count: i + 1
    // is the line's place in the file, so an error message points to the line the operator sees
    // there.
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].size() > 15)
            obras.push_back(lerLinha(layoutObraTCE(), linhas[i], i + 1));
    return obras;
}

// Drops spaces around the configured host and each slash at its end, so the join has exactly one
// slash however the host was typed.
QString urlObrasTCE(const QString& host, const QString& undGestora)
{
    QString base = host.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/obras/export/") + undGestora + QStringLiteral("?tipo=1");
}

// The unit's code is part of the name, so the downloads of several units do not overwrite each
// other: unit "201" gives "UG201OBRAS.txt". The folder depends on whether the program runs under a
// terminal server.
QString arquivoObrasTCE(const QString& undGestora)
{
    const QString pasta = ctx().TerminalService ? QStringLiteral("Importacoes/") : QStringLiteral("Config/");
    return ctx().caminhoPrograma(pasta + QStringLiteral("UG") + undGestora + QStringLiteral("OBRAS.txt"));
}

// Returns one count per unit, in the order given, with 0 for a unit that brought nothing new. All
// units are written through the one transaction t, so the counts are used only once the whole
// import is through.
std::vector<int> gravarObrasTCE(db::Database& banco,
                                const std::vector<std::pair<QString, std::vector<CamposLinha>>>& porUnidade)
{
    std::vector<int> contagem;
    banco.atomically([&](db::Transaction& t) {
        for (const auto& [ug, linhas] : porUnidade) {
            int novas = 0;
            for (const CamposLinha& c : linhas) {
                const QString numero = c.texto("NUMERO");
                // A work already registered is left untouched, so a repeated import does not
                // overwrite what the operator edited. The query runs in t and so sees the rows
                // inserted earlier in this run: a number repeated in a file or under a second unit
                // goes in once.
                if (banco.value(QString::fromUtf8(kSqlObraExiste), {{"numero", numero}}, &t).asInteger() > 0)
                    continue;
                // Starts afresh for each line, so nothing carries over from the previous work, and
                // columns the file does not bring keep the defaults of DadosObra.
                DadosObra d;
                d.NUMERO = numero;
                d.DTCADASTRO = c.data("DTCADASTRO");
                d.LOCALIZACAO = c.texto("LOCALIZACAO");
                d.DESCRICAO = c.texto("DESCRICAO");
                d.TIPO = c.texto("TIPO");
                d.CATEGORIA = c.texto("CATEGORIA");
                d.PRAZOCONC = c.texto("PRAZOCONC");
                d.DTINICIO = c.data("DTINICIO");
                d.DTFINAL = c.data("DTFINAL");
                d.DTRECEB = c.data("DTRECEB");
                d.FONTEREC = c.texto("FONTEREC");
                d.VLORCADO = c.valor("VLORCADO");
                d.SITUACAO = QStringLiteral("1");
                // Recovery and renovation do not add a new asset.
                const bool semIncorporacao = d.CATEGORIA == QStringLiteral("3") || d.CATEGORIA == QStringLiteral("4");
                d.INCORPORA = semIncorporacao ? QStringLiteral("N") : QStringLiteral("S");
                d.CONTABIL_PCASP = kContaObrasImportadas;
                d.UND_GESTORA = ug;
                d.GERAR_INFO.clear();
                db::Params p = parametros(d);
                // The works are stamped with the active competência, whatever dates the file
                // carries.
                p.emplace_back("mmaa", ctx().CompetenciaAtual);
                banco.execute(QString::fromUtf8(kSqlInserirObra), p, &t);
                ++novas;
            }
            contagem.push_back(novas);
        }
    });
    return contagem;
}

// Works in two phases: first each unit is downloaded and read, then everything is written at once.
// Any early exit returns a default result; concluida becomes true only after the write succeeded.
ResultadoImportacaoObras importarObrasTCE(db::Database& banco)
{
    const QString host = configuracao(kChaveHostObrasTCE).trimmed();
    if (host.isEmpty()) {
        ui().warning(kMsgServicoTCENaoConfigurado, kCaptionSistema);
        return {};
    }
    // The first competência does not reach the works service; the question
    // stays so the operator sees the same steps as in the procurement import.
    perguntarCompetenciaInicial(kPromptCompetenciaObras);

    db::Query unidades(banco);
    unidades.setSql(QString::fromUtf8(kSqlUnidadesGestorasObra));
    unidades.open();
    std::vector<std::pair<QString, std::vector<CamposLinha>>> lidas;
    QStringList arquivos;
    for (; !unidades.eof(); unidades.next()) {
        const QString ug = unidades.field("UND_GESTORA").asString();
        const QString arquivo = arquivoObrasTCE(ug);
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        // Yesterday's file must go first, or a failed download could leave it in place to be read
        // as the new answer.
        QFile::remove(arquivo);
        bool baixou = false;
        try {
            baixou = BaixarArquivoUrl(urlObrasTCE(host, ug), arquivo);
        } catch (const std::exception&) {
            // An exception and a false return mean the same here: this unit is warned about and
            // skipped, and the remaining units still get their turn.
            baixou = false;
        }
        QFile f(arquivo);
        if (!baixou || !f.open(QIODevice::ReadOnly)) {
            ui().warning(kMsgFalhaComunicacaoTCE, kCaptionSistema);
            continue;
        }
        std::vector<CamposLinha> obras;
        // One faulty line ends the whole import, including units already read. Nothing has been
        // written at this point, which is what lets the message say that nothing was imported; the
        // downloaded files stay on disk.
        try {
            obras = lerRespostaObrasTCE(linhasAnsi(f.readAll()));
        } catch (const LinhaInvalida& e) {
            ui().warning(QStringLiteral("Erro na conversão dos dados das obras da Unidade Gestora %1, linha %2: %3. "
                                        "Nada foi importado.")
                             .arg(ug)
                             .arg(e.linha())
                             .arg(e.motivo()),
                         kCaptionSistema);
            return {};
        }
        lidas.emplace_back(ug, std::move(obras));
        arquivos << arquivo;
    }
    // Units that failed have already shown their own warning, so nothing more is said here.
    if (lidas.empty())
        return {};
    std::vector<int> contagem;
    try {
        contagem = gravarObrasTCE(banco, lidas);
    } catch (const db::DbError& e) {
        ui().warning(QStringLiteral("Falha na importação dos dados: ") + db::motivoFalhaBanco(e, &banco) +
                         QStringLiteral("\rNada foi importado."),
                     kCaptionSistema);
        return {};
    }
    // The files are removed only after the write succeeded; when the database refuses, they
    // remain. Each QFile was closed when its loop pass ended, so none is still open here.
    for (const QString& a : arquivos)
        QFile::remove(a);
    ResultadoImportacaoObras r;
    r.concluida = true;
    // One message per unit read, and a total over them: counts of 3 and 0 show two messages and
    // leave r.obras at 3.
    for (int n : contagem) {
        r.obras += n;
        ui().info(QStringLiteral("Foram importadas %1 obras, para competência selecionada.").arg(n));
    }
    return r;
}

const QString kSqlListaObras = QStringLiteral(R"(select * from TBOBRA order by NUMERO)");
// The statement adds no wildcard of its own, so a "contains" search needs the % signs in the bound
// :descricao.
const QString kSqlListaObrasPorDescricao =
    QStringLiteral(R"(select * from TBOBRA where DESCRICAO like :descricao order by NUMERO)");
const QString kSqlObraPorNumero = QStringLiteral(R"(select * from TBOBRA where NUMERO = :numero)");

// Each entry holds the column, its caption and a display format; only the three money columns have
// a format. A column added to TBOBRA needs its entry here, because the lists select * and bring it
// along.
void rotularColunasObras(db::Dataset& lista)
{
    // Every column of the list stays on show, in the table's order, under
    // the caption its field carries on the maintenance tab.
    static const std::vector<ColunaGrade> colunas = {
        {"NUMERO", "Número", {}},
        {"DTCADASTRO", "Data de Cadastro", {}},
        {"DESCRICAO", "Descrição", {}},
        {"LOCALIZACAO", "Localização da Obra", {}},
        {"TIPO", "Tipo", {}},
        {"CATEGORIA", "Categoria", {}},
        {"FONTEREC", "Fonte de Recursos", {}},
        {"SITUACAO", "Situação", {}},
        {"PRAZOCONC", "Prazo de Conclusão", {}},
        {"DTINICIO", "Data de Inicio", {}},
        {"DTFINAL", "Data de Finalização", {}},
        {"DTRECEB", "Data de Recebimento", {}},
        {"VLEMPANT", "Valor Empenhado no exercício Anterior", "#,##0.00"},
        {"VLPAGANT", "Valor Pago no Exercício Anterior", "#,##0.00"},
        {"MMAA", "Competência", {}},
        {"DATACAD", "Data da Gravação", {}},
        {"INCORPORA", "Incorpora", {}},
        {"VLORCADO", "Valor Orçado R$", "#,##0.00"},
        {"CONTABIL_PCASP", "Contábil PCASP", {}},
        {"OPERADOR", "Operador", {}},
        {"UND_GESTORA", "Unid. Gestora", {}},
        {"GERAR_INFO", "GEOPB", {}},
        {"RECIBO_TCE", "Nº Recibo - TCE-RN", {}},
    };
    Registry::rotularColunas(lista, colunas);
}

// Offers only accounts marked 'S' in ESCRITURACAO whose code begins with 12321: "123210100" can be
// listed, "123110100" cannot. The code is kept for the work, and the description is added just for
// display.
std::vector<OpcaoLista> contasPcaspObras(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral(R"(
select CODIGO, DESCRICAO from TBCONTABIL_PCASP
 where ESCRITURACAO = 'S' and substring(CODIGO from 1 for 5) = '12321' order by CODIGO)"));
    q.open();
    std::vector<OpcaoLista> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field("CODIGO").asString(),
                     q.field("CODIGO").asString() + QStringLiteral(" - ") + q.field("DESCRICAO").asString()});
    return r;
}

} // namespace tavrin
