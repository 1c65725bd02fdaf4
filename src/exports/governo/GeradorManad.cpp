/*
 * Builds the MANAD text file of one managing unit for one exercise year from the accounting
 * tables. gerar first reads the unit, the creditors and the works and gathers the problems it
 * finds; if there are some, it returns them before the output is opened. Otherwise it writes
 * blocks 0, I, K, L and 9, in that order, through one LinhasManad, which counts the lines as they
 * go out. Block closings and block 9 take their totals from those counters, so a line must be
 * written before the register that counts it. The writing functions share the run's output,
 * options and readers through EscritaManad.
 */
#include "exports/governo/GeradorManad.h"

#include "core/DelimitedLayout.h"
#include "core/CpfCnpj.h"
#include "core/Currency.h"
#include "core/CurrencyFormat.h"
#include "core/Funcoes.h"
#include "exports/governo/LinhasBanco.h"
#include "exports/governo/UnidadeGestoraArquivo.h"
#include "exports/governo/RegistrosManad.h"

#include <QDate>
#include <QDir>

using namespace Qt::StringLiterals;

namespace tavrin {

namespace {

// A null INCORPORADO counts as 'N', so a body without the flag stays in the selection.
const QString kOrgaosCorpo = QStringLiteral("(select CODIGO from TBORGAO where coalesce(INCORPORADO, 'N') = 'N')");
// A scalar subselect that needs the outer query to name TBEMPENHO as e. When several suppliers
// share a CPFCNPJ, the lowest CODIGO is taken; without "first 1" the subselect would return
// several rows and fail.
const QString kCredor =
    QStringLiteral("(select first 1 f.CODIGO from TBFORNEC f where f.CPFCNPJ = e.FORNECEDOR order by f.CODIGO)");

const QString kSqlUnidade = QStringLiteral("select * from TBEMPRESA where UND_GESTORA = :ug");
const QString kSqlEmpenhos =
    QStringLiteral("select e.*, %2 CODCREDOR from TBEMPENHO e where e.ORGAO in %1 order by e.NEMP")
        .arg(kOrgaosCorpo, kCredor);
// The classification comes from the commitment through the join, because L050 repeats it on the
// annulment's line. EMPENHO and MOTIVO keep their own names here and are mapped to NEMP and
// HISTORICO by escreverL050.
const QString kSqlAnulacoes =
    QStringLiteral(
        "select x.EMPENHO, x.DATA, x.VALOR, x.MOTIVO, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, "
        "e.FONTE, %2 CODCREDOR from TBESTORNOEMP x join TBEMPENHO e on e.NEMP = x.EMPENHO where e.ORGAO in %1 "
        "order by x.EMPENHO, x.CODIGO")
        .arg(kOrgaosCorpo, kCredor);
const QString kSqlLiquidacoes =
    QStringLiteral("select l.* from TBLIQUIDACAO l where l.EMPENHO in (select NEMP from TBEMPENHO where ORGAO in %1) "
                   "order by l.CODIGO")
        .arg(kOrgaosCorpo);
const QString kSqlEstornosLiq =
    QStringLiteral("select l.* from TBESTORNOLIQ l where l.EMPENHO in (select NEMP from TBEMPENHO where ORGAO in %1) "
                   "order by l.CODIGO")
        .arg(kOrgaosCorpo);
// The commitment's body is aliased EORGAO so that it cannot be confused with a column brought in
// by c.*. TBPCONTAS is looked up twice, once by CODCONTA and once by CHAVE, giving two separate
// PCASP columns.
const QString kSqlPagamentos =
    QStringLiteral("select c.*, e.ORGAO EORGAO, "
                   "(select first 1 p.CONTABIL_PCASP from TBPCONTAS p where p.CODIGO = c.CODCONTA) PCASP_CONTA, "
                   "(select first 1 p.CONTABIL_PCASP from TBPCONTAS p where p.CODIGO = c.CHAVE) PCASP_CHAVE "
                   "from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP where c.RD = 2 and c.OE = 1 and e.ORGAO in %1 "
                   "order by c.CODIGO")
        .arg(kOrgaosCorpo);
// DESCR and ESCRITURADA are read for the version in :vr. Of several TBRECEITA_STNTCE rows, the one
// with the latest ANO wins. Both columns are null when no row matches, and the item still comes
// out.
const QString kSqlReceitas =
    QStringLiteral("select r.CODIGO, r.VALORLEI, r.VALORATMES, "
                   "(select first 1 t.DESCR from TBRECEITA t where t.CODIGO = r.CODIGO and t.VERSAO = :vr) DESCR, "
                   "(select first 1 s.ESCRITURADA from TBRECEITA t join TBRECEITA_STNTCE s on s.CODIGO = t.CODIGOSTN "
                   "  where t.CODIGO = r.CODIGO and t.VERSAO = :vr order by s.ANO desc) ESCRITURADA "
                   "from TBRECFOR r order by r.CODIGO");
// The appropriations of the year with the sums of their classification: each
// family of movements summed once by classification and joined, not a
// subselect run again for every appropriation.
const QString kClassificacao = QStringLiteral("ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE");
// The same columns as kClassificacao, qualified because doEmpenho joins two tables and a bare name
// could be ambiguous. A column added to one list has to be added to the other and to the join
// condition in somaPorDotacao.
const QString kClassificacaoE = QStringLiteral("e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE");
// The left join keeps an appropriation without movements, with a null sum. `select` must return at
// most one row per classification: a second one would duplicate the appropriation's line in L250.
QString somaPorDotacao(const QString& apelido, const QString& select)
{
    return QStringLiteral(" left join (%1) %2 on %2.ORGAO = d.ORGAO and %2.FUNCAO = d.FUNCAO and %2.SUBFUNCAO = "
                          "d.SUBFUNCAO and %2.PROGRAMA = d.PROGRAMA and %2.ACAO = d.ACAO and %2.NDESP = d.NDESP and "
                          "%2.FONTE = d.FONTE")
        .arg(select, apelido);
}
// Movements carry only the commitment number, so the classification is reached through TBEMPENHO.
// For example, VALOR, TBLIQUIDACAO and EMPENHO give sum(x.VALOR) from TBLIQUIDACAO x joined on
// e.NEMP = x.EMPENHO. `onde` is a whole where clause, written against the alias x.
QString doEmpenho(const QString& coluna, const QString& tabela, const QString& chave, const QString& onde = {})
{
    return QStringLiteral("select %1, sum(x.%2) VALOR from %3 x join TBEMPENHO e on e.NEMP = x.%4 %5 group by %1")
        .arg(kClassificacaoE, coluna, tabela, chave, onde);
}
// Decrees hold the classification themselves, so no join to TBEMPENHO is needed.
QString doDecreto(const QString& tipo)
{
    return QStringLiteral("select %1, sum(VALOR) VALOR from TBDECRETO where TIPO = '%2' group by %1")
        .arg(kClassificacao, tipo);
}
// The aliases of the sums are read by name in escreverL250, so renaming one here means changing it
// there too. ANOLOA restricts the appropriations alone; the joined sums have no year condition. In
// TBCAIXA, TPLANCAMENTO 1 is summed as payment and 2 as reversal, the same reading escreverL150
// makes.
const QString kSqlDotacoes =
    QStringLiteral("select d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE, d.VL_LEIATUAL, "
                   "emp.VALOR VL_EMP, anu.VALOR VL_ANUEMP, liq.VALOR VL_LIQUIDADO, estliq.VALOR VL_ESTLIQUIDACAO, "
                   "pag.VALOR VL_PAG, estpag.VALOR VL_ESTPAG, sup.VALOR VALOR_SUP, esp.VALOR VALOR_ESP, "
                   "ext.VALOR VALOR_EXT, anul.VALOR VALOR_ANU "
                   "from (select %1, VL_LEIATUAL from TBLOADESPESAS where ANOLOA = :ano group by %1, VL_LEIATUAL) d")
        .arg(kClassificacao) +
    somaPorDotacao(QStringLiteral("emp"),
                   QStringLiteral("select %1, sum(VALOR) VALOR from TBEMPENHO group by %1").arg(kClassificacao)) +
    somaPorDotacao(QStringLiteral("anu"),
                   doEmpenho(QStringLiteral("VALOR"), QStringLiteral("TBESTORNOEMP"), QStringLiteral("EMPENHO"))) +
    somaPorDotacao(QStringLiteral("liq"),
                   doEmpenho(QStringLiteral("VALOR"), QStringLiteral("TBLIQUIDACAO"), QStringLiteral("EMPENHO"))) +
    somaPorDotacao(QStringLiteral("estliq"),
                   doEmpenho(QStringLiteral("VALOR"), QStringLiteral("TBESTORNOLIQ"), QStringLiteral("EMPENHO"))) +
    somaPorDotacao(QStringLiteral("pag"),
                   doEmpenho(QStringLiteral("VL_EMP"), QStringLiteral("TBCAIXA"), QStringLiteral("NEMP"),
                             QStringLiteral("where x.TPLANCAMENTO = 1 and x.RD = 2 and x.OE = 1"))) +
    somaPorDotacao(QStringLiteral("estpag"),
                   doEmpenho(QStringLiteral("VL_EMP"), QStringLiteral("TBCAIXA"), QStringLiteral("NEMP"),
                             QStringLiteral("where x.TPLANCAMENTO = 2 and x.RD = 2 and x.OE = 1"))) +
    somaPorDotacao(QStringLiteral("sup"), doDecreto(QStringLiteral("S"))) +
    somaPorDotacao(QStringLiteral("esp"), doDecreto(QStringLiteral("E"))) +
    somaPorDotacao(QStringLiteral("ext"), doDecreto(QStringLiteral("X"))) +
    somaPorDotacao(QStringLiteral("anul"), doDecreto(QStringLiteral("A"))) +
    QStringLiteral(" order by d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE, d.VL_LEIATUAL");
// Decrees of type 'A' are left out here, though kSqlDotacoes still sums them as VALOR_ANU. A null
// TIPO also fails the <> test and is skipped.
const QString kSqlDecretos =
    QStringLiteral("select * from TBDECRETO where TIPO <> 'A' order by NUMERO, ANO, ORGAO, FUNCAO, SUBFUNCAO, "
                   "PROGRAMA, ACAO, NDESP, FONTE");
const QString kSqlOrgaos =
    QStringLiteral("select * from TBORGAO where CODIGO not in ('10000', '01000', '20000', '02000') order by CODIGO");
// This and the next three selects list the codes used by the year's appropriations, not the whole
// registry.
const QString kSqlFuncoes = QStringLiteral(
    "select * from TBFUNCAO where CODIGO in (select distinct FUNCAO from TBLOADESPESAS where ANOLOA = :ano) "
    "order by CODIGO");
const QString kSqlSubFuncoes = QStringLiteral(
    "select * from TBSUBFUNCAO where CODIGO in (select distinct SUBFUNCAO from TBLOADESPESAS where ANOLOA = :ano) "
    "order by CODIGO");
const QString kSqlProgramas = QStringLiteral(
    "select * from TBPROGRAMA where CODIGO in (select distinct PROGRAMA from TBLOADESPESAS where ANOLOA = :ano) "
    "order by CODIGO");
const QString kSqlAcoes =
    QStringLiteral("select * from TBACAO where CODIGO in (select distinct ACAO from TBLOADESPESAS where ANOLOA = :ano) "
                   "order by CODIGO");
const QString kSqlNaturezas = QStringLiteral("select * from TBNDESP where CODIGO <> '0000000000' order by CODIGO");
// The test is on the document, so two suppliers with the same CPFCNPJ both come out in L750, while
// the commitments carry the lower code of the two, chosen by kCredor.
const QString kSqlCredores = QStringLiteral(
    "select * from TBFORNEC where CPFCNPJ in (select distinct FORNECEDOR from TBEMPENHO) order by CODIGO");
// One row per commitment, not per work: a work with three commitments gives three L800 lines. TIPO
// and DESCRICAO are null when NUMEROOBRA has no match in TBOBRA.
const QString kSqlObras =
    QStringLiteral("select e.NEMP, e.NDESP, e.NUMEROOBRA, %1 CODCREDOR, "
                   "(select first 1 o.TIPO from TBOBRA o where o.NUMERO = e.NUMEROOBRA) TIPO, "
                   "(select first 1 o.DESCRICAO from TBOBRA o where o.NUMERO = e.NUMEROOBRA) DESCRICAO "
                   "from TBEMPENHO e where e.OBRA = 'S' order by e.NEMP")
        .arg(kCredor);

// The mask is a run of `digitos` zeros, so 7 asks for "0000000". A null value gives an empty text
// instead of a zero.
QString inteiro(const db::Value& v, int digitos)
{
    return v.isNull() ? QString() : formatInteger(v.asInteger(), QString(digitos, u'0'));
}

// The work types of the audit's table, by the registry's TIPO.
QString tipoObra(const QString& tipo)
{
    // The special types are tested before the general range, which would otherwise take them: "8"
    // gives "06", "14" gives "05", "33" gives "07", "12" falls through to "10" and "40" gives an
    // empty text.
    bool ok = false;
    const int t = tipo.trimmed().toInt(&ok);
    // Empty and non-numeric text end here. The empty answer is what makes gerar report the work as
    // a problem, so it must not be replaced by a default code.
    if (!ok)
        return {};
    if (t == 8)
        return QStringLiteral("06");
    if (t == 14)
        return QStringLiteral("05");
    for (int x : {3, 9, 13, 16, 17, 18, 30, 33, 35})
        if (t == x)
            return QStringLiteral("07");
    return t >= 1 && t <= 36 ? QStringLiteral("10") : QString();
}

// The registry's number is a position in the list, counted from 1: "3" reads kCodigos[2] and gives
// "06". Text that is not a number from 1 to 9 gives "01"; the range test also keeps the index
// inside the list.
QString poder(const QString& p)
{
    static const QStringList kCodigos = {QStringLiteral("02"), QStringLiteral("01"), QStringLiteral("06"),
                                         QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("08"),
                                         QStringLiteral("10"), QStringLiteral("07"), QStringLiteral("07")};
    bool ok = false;
    const int n = p.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 9 ? kCodigos[n - 1] : QStringLiteral("01");
}

// Writes the registers' lines and counts them by register, block and file.
class LinhasManad {
public:
    explicit LinhasManad(const QString& caminho) : arquivo_(caminho, Codificacao::Windows1252) {}
    // The block is the first character of the register's name, so "L050" counts under 'L' and a
    // layout's name must not be empty. The counters move after the write, so a value computed from
    // them for the current line does not yet include that line.
    void linha(const DelimitedLayout& registro, const ValoresRegistro& valores)
    {
        arquivo_.escrever(registro, valores);
        ++c_.registros[registro.nome];
        ++c_.blocos[registro.nome.at(0)];
        ++c_.total;
    }
    void linha(const DelimitedLayout& registro, const MapaValores& valores = {})
    {
        linha(registro, valoresDoMapa(valores));
    }
    // A row's columns, `extra` put over them.
    void linha(const DelimitedLayout& registro, const LinhaBanco& l, const MapaValores& extra = {})
    {
        // The layout asks for its columns by name. A name found in `extra` hides the row's column
        // of the same name, which lets a caller correct a value without touching the row. The
        // function refers to `l` and `extra`, so it is valid only during this call.
        linha(registro, [&](const QString& coluna) -> ValorFixo {
            const auto i = extra.find(coluna);
            return i != extra.end() ? i->second : valorFixo(l.valor(coluna));
        });
    }
    // The block's closing register: its lines, this one included.
    void fecharBloco(QChar bloco, const char* registro)
    {
        const auto i = c_.blocos.find(bloco);
        linha(manad::encerramento(registro), {{u"QTD_LIN"_s, std::int64_t(i == c_.blocos.end() ? 1 : i->second + 1)}});
    }
    // A live reference: the figures keep growing with later lines, and escreverBloco9 depends on
    // that. Copy it to keep a snapshot.
    const ContagemManad& contagem() const { return c_; }
    void concluir() { arquivo_.concluir(); }

private:
    ArquivoDelimitado arquivo_;
    ContagemManad c_;
};

} // namespace

// Name and position need at least four characters after trimming. The CPF needs one digit here;
// its check digits are tested in gerar. codigoSecretaria must have exactly five characters, since
// escreverL200 puts it in front of "02000" to form a ten-character code. gerar does not call this
// function, so the caller has to.
bool camposManadPreenchidos(const OpcoesManad& o)
{
    return o.nome.trimmed().size() > 3 && o.cargo.trimmed().size() > 3 && !SomenteDigitos(o.cpf).isEmpty() &&
           !o.telefone.trimmed().isEmpty() && o.codigoSecretaria.size() == 5;
}

// The comparison is between texts, not numbers, and depends on five-digit codes with their leading
// zeros: "01500" gives "01000" and "02010" gives "02000", but "1500" would sort after "01999" and
// give "02000". An empty code gives "01000".
QString unidadeManad(const QString& orgao)
{
    return orgao.trimmed() <= QStringLiteral("01999") ? QStringLiteral("01000") : QStringLiteral("02000");
}

// A register without lines answers 0 instead of failing, which block 9 needs because it also lists
// registers that were not written, such as I005.
int ContagemManad::registro(const QString& codigo) const
{
    const auto i = registros.find(codigo);
    return i == registros.end() ? 0 : i->second;
}

// Empty means the run found no problem. Otherwise the problems follow the heading, separated by
// carriage returns.
QString ResultadoManad::mensagem() const
{
    return problemas.isEmpty() ? QString() : kMsgManadNaoGerado + u'\r' + problemas.join(u'\r');
}

// The order here is the order of the 9900 lines, and the size is the count that 9900 declares for
// itself. A new register must be added here, or block 9 will not list it.
const QStringList& registrosManad()
{
    static const QStringList r = {
        QStringLiteral("0000"), QStringLiteral("0001"), QStringLiteral("0100"), QStringLiteral("0990"),
        QStringLiteral("I001"), QStringLiteral("I005"), QStringLiteral("I050"), QStringLiteral("I100"),
        QStringLiteral("I150"), QStringLiteral("I200"), QStringLiteral("I250"), QStringLiteral("I990"),
        QStringLiteral("K001"), QStringLiteral("K990"), QStringLiteral("L001"), QStringLiteral("L050"),
        QStringLiteral("L100"), QStringLiteral("L150"), QStringLiteral("L200"), QStringLiteral("L250"),
        QStringLiteral("L300"), QStringLiteral("L350"), QStringLiteral("L400"), QStringLiteral("L450"),
        QStringLiteral("L500"), QStringLiteral("L550"), QStringLiteral("L600"), QStringLiteral("L650"),
        QStringLiteral("L700"), QStringLiteral("L750"), QStringLiteral("L800"), QStringLiteral("L990"),
        QStringLiteral("9001"), QStringLiteral("9900"), QStringLiteral("9990"), QStringLiteral("9999")};
    return r;
}

GeradorManad::GeradorManad(db::Database& banco) : banco_(banco)
{}

namespace {

using Leitura = std::function<std::vector<LinhaBanco>(const QString& sql)>;
using Percurso = std::function<void(const QString& sql, const std::function<void(const LinhaBanco&)>& linha)>;

// What the writers of one run share.
struct EscritaManad {
    // The members are references to locals of gerar, so an EscritaManad must not outlive that
    // call.
    LinhasManad& f;
    const OpcoesManad& o;
    const Leitura& ler;
    // The movements' selects are written out as they are fetched: held whole,
    // a year's rows cost memory that grows faster than the year.
    const Percurso& percorrer;
    const std::function<void()>& avancar;
    // The exercise year and what else a register takes besides its row.
    MapaValores comAno(MapaValores extra = {}) const
    {
        // emplace does not replace an ANO already present in `extra`. Once in the map, the
        // exercise year hides an ANO column of the row.
        extra.emplace(u"ANO"_s, o.anoExercicio);
        return extra;
    }
};

// Block 0 (the body and the person responsible) and blocks I and K, which
// this system leaves empty.
void escreverBlocosSemDados(const EscritaManad& e, const LinhaBanco& unidade, const QString& cnpj, const QString& cpf)
{
    // o.finalidade is an index: 1 gives "62". A value outside 0 to 2, negative ones included,
    // falls back to "61".
    static const QStringList kFinalidades = {QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("90")};
    const OpcoesManad& o = e.o;
    // Dates are day, month and year without separators: for 2024 the period is 01012024 to
    // 31122024.
    const MapaValores periodo{{u"DT_INI"_s, u"0101"_s + o.anoExercicio}, {u"DT_FIN"_s, u"3112"_s + o.anoExercicio}};
    MapaValores abertura = periodo;
    abertura.insert({{u"CNPJ"_s, cnpj}, {u"COD_FIN"_s, kFinalidades.value(o.finalidade, kFinalidades[0])}});
    e.f.linha(manad::k0000, unidade, abertura);
    e.f.linha(manad::abertura("0001"), {{u"IND_MOV"_s, u"0"_s}});
    MapaValores responsavel = periodo;
    responsavel.insert({{u"NOME"_s, o.nome.trimmed()},
                        {u"CARGO"_s, o.cargo.trimmed()},
                        {u"CPF"_s, cpf},
                        {u"FONE"_s, SomenteDigitos(o.telefone)},
                        {u"EMAIL"_s, o.email.trimmed()}});
    e.f.linha(manad::k0100, responsavel);
    e.f.fecharBloco(u'0', "0990");
    e.f.linha(manad::abertura("I001"), {{u"IND_MOV"_s, u"1"_s}});
    e.f.fecharBloco(u'I', "I990");
    e.f.linha(manad::abertura("K001"), {{u"IND_MOV"_s, u"1"_s}});
    e.f.fecharBloco(u'K', "K990");
}

// L050: commitments, then their annulments, with the commitment's classification.
void escreverL050(const EscritaManad& e)
{
    const auto unidade = [](const LinhaBanco& l) { return unidadeManad(l.texto("ORGAO")); };
    e.percorrer(kSqlEmpenhos, [&](const LinhaBanco& l) {
        e.f.linha(manad::kL050, l, {{u"UNIDADE"_s, unidade(l)}, {u"DC"_s, u"D"_s}});
    });
    // These rows have no NEMP or HISTORICO of their own, so both are filled from EMPENHO and
    // MOTIVO; the other columns come from the joined commitment. "C" sets the annulment against
    // the "D" of the commitment.
    e.percorrer(kSqlAnulacoes, [&](const LinhaBanco& l) {
        e.f.linha(manad::kL050, l,
                  {{u"UNIDADE"_s, unidade(l)},
                   {u"DC"_s, u"C"_s},
                   {u"NEMP"_s, valorFixo(l.valor("EMPENHO"))},
                   {u"HISTORICO"_s, valorFixo(l.valor("MOTIVO"))}});
    });
}

// L100: liquidations, then their reversals.
void escreverL100(const EscritaManad& e)
{
    e.percorrer(kSqlLiquidacoes, [&](const LinhaBanco& l) {
        e.f.linha(manad::kL100, l,
                  {{u"DC"_s, u"D"_s}, {u"HISTORICO"_s, u"LIQUIDACAO DO EMPENHO "_s + inteiro(l.valor("EMPENHO"), 7)}});
    });
    e.percorrer(kSqlEstornosLiq, [&](const LinhaBanco& l) {
        e.f.linha(manad::kL100Estorno, l,
                  {{u"DC"_s, u"C"_s},
                   {u"HISTORICO"_s, u"ESTORNO DA LIQUIDACAO DO EMPENHO "_s + inteiro(l.valor("EMPENHO"), 7)}});
    });
}

// L150: budget payments and their reversals.
void escreverL150(const EscritaManad& e)
{
    e.percorrer(kSqlPagamentos, [&](const LinhaBanco& c) {
        // UNIDADE carries the body followed by its unit: "02010" becomes "0201002000". L050 and
        // L250 pass the unit alone.
        const QString orgao = c.texto("EORGAO");
        e.f.linha(manad::kL150, c,
                  {{u"UNIDADE"_s, orgao + unidadeManad(orgao)},
                   {u"DC"_s, c.valor("TPLANCAMENTO").asInt() == 2 ? u"C"_s : u"D"_s}});
    });
}

// L200: the revenue items with forecast and collection.
void escreverL200(const EscritaManad& e)
{
    for (const LinhaBanco& rc : e.ler(kSqlReceitas)) {
        const QString codigo = rc.texto("CODIGO");
        // The tests run from the deepest level up and a later one overrides: "1321000100" stays at
        // 3, "1100000000" becomes 2, and "1000000000" passes both tests and ends at 1. Swapping
        // them would leave that last code at 2.
        QString nivel = QStringLiteral("3");
        if (codigo.mid(2, 8) == QLatin1String("00000000"))
            nivel = QStringLiteral("2");
        if (codigo.mid(1, 9) == QLatin1String("000000000"))
            nivel = QStringLiteral("1");
        // Only an ESCRITURADA of "N" gives "S"; an item for which the lookup found nothing is
        // written as "A".
        e.f.linha(manad::kL200, rc,
                  e.comAno({{u"UNIDADE"_s, e.o.codigoSecretaria + u"02000"_s},
                            {u"TIPO"_s, rc.texto("ESCRITURADA") == QLatin1String("N") ? u"S"_s : u"A"_s},
                            {u"NIVEL"_s, nivel}}));
    }
}

// L250: the appropriations with their credits and execution.
void escreverL250(const EscritaManad& e)
{
    for (const LinhaBanco& d : e.ler(kSqlDotacoes)) {
        // The amounts are net of reversals: 1000.00 committed with 200.00 annulled gives an
        // EMPENHADO of 800.00.
        auto v = [&d](const char* c) { return d.valor(c).asCurrency(); };
        e.f.linha(manad::kL250, d,
                  e.comAno({{u"UNIDADE"_s, unidadeManad(d.texto("ORGAO"))},
                            {u"EMPENHADO"_s, v("VL_EMP") - v("VL_ANUEMP")},
                            {u"LIQUIDADO"_s, v("VL_LIQUIDADO") - v("VL_ESTLIQUIDACAO")},
                            {u"PAGO"_s, v("VL_PAG") - v("VL_ESTPAG")}}));
    }
}

// L300: credit decrees, with the appropriations they reduce.
void escreverL300(const EscritaManad& e)
{
    for (const LinhaBanco& d : e.ler(kSqlDecretos)) {
        const QString tipo = d.texto("TIPO");
        const QString especie = tipo == QLatin1String("S")   ? QStringLiteral("1")
                                : tipo == QLatin1String("E") ? QStringLiteral("2")
                                : tipo == QLatin1String("X") ? QStringLiteral("3")
                                                             : QString();
        // The source of the credit and the amount it gives, each source from
        // its own column; with several, the last of the court's order wins;
        // with none, an empty code and zero.
        QString origem;
        // Both variables change together, so the code and the amount come from the same column.
        // With VALOR_SF 100.00 and VALOR_OC 50.00 the result is code "3" and 50.00, not the larger
        // or the sum. Zero and negative amounts are passed over.
        Currency valorOrigem;
        for (const auto& [coluna, codigo] : {std::pair{"VALOR_SF", "1"}, std::pair{"VALOR_EA", "2"},
                                             std::pair{"VALOR_AD", "5"}, std::pair{"VALOR_OC", "3"}})
            if (const Currency v = d.valor(coluna).asCurrency(); v > Currency()) {
                origem = QString::fromLatin1(codigo);
                valorOrigem = v;
            }
        e.f.linha(manad::kL300, d, {{u"ESPECIE"_s, especie}, {u"ORIGEM"_s, origem}, {u"VALOR_ORIGEM"_s, valorOrigem}});
    }
}

// L050 to L300: the budget and its execution, one step each.
void escreverExecucao(const EscritaManad& e)
{
    // The order of this list is the order of the registers in the file.
    for (const auto escrever : {escreverL050, escreverL100, escreverL150, escreverL200, escreverL250, escreverL300}) {
        escrever(e);
        e.avancar();
    }
}

// L700's level of an expense nature: the last of its parts not zero.
QString nivelNatureza(const QString& c)
{
    // Later parts override earlier ones: "3000000000" gives 1, "3300000000" gives 2 and
    // "3190110000" gives 4. Characters from the seventh on are not looked at. A code shorter than
    // six characters also gives 4, because its missing part differs from "00".
    QString nivel;
    if (c.mid(0, 1) != QLatin1String("0"))
        nivel = QStringLiteral("1");
    if (c.mid(1, 1) != QLatin1String("0"))
        nivel = QStringLiteral("2");
    if (c.mid(2, 2) != QLatin1String("00"))
        nivel = QStringLiteral("3");
    if (c.mid(4, 2) != QLatin1String("00"))
        nivel = QStringLiteral("4");
    return nivel;
}

// L750: the creditors of the commitments.
void escreverCredores(const EscritaManad& e, const std::vector<LinhaBanco>& credores)
{
    for (const LinhaBanco& c : credores) {
        // For a creditor that is not of type 2 the CPF is taken from the fourth character on,
        // eleven characters long, as in a fourteen-character field padded with three zeros. gerar
        // validates the same slice, so the two must change together.
        const QString doc = c.texto("CPFCNPJ");
        const bool pj = c.texto("TIPOCREDOR") == QLatin1String("2");
        // A postal code that does not have eight characters once stripped is replaced by a fixed
        // one instead of stopping the run.
        QString cep = RemoverSimbolosEspacos(c.texto("CEP"));
        if (cep.size() != 8)
            cep = QStringLiteral("58000000");
        e.f.linha(manad::kL750, c,
                  e.comAno({{u"CNPJ"_s, pj ? doc : QString()},
                            {u"CPF"_s, pj ? QString() : doc.mid(3, 11)},
                            {u"CEP_MANAD"_s, cep}}));
    }
}

// L350 to L800: the registries.
void escreverCadastros(const EscritaManad& e, const QString& cnpjEntidade, const std::vector<LinhaBanco>& credores,
                       const std::vector<LinhaBanco>& obras)
{
    // Read once and walked twice, because the L350 lines of all bodies must come before the first
    // L400 line.
    const auto orgaos = e.ler(kSqlOrgaos);
    for (const LinhaBanco& g : orgaos)
        e.f.linha(manad::kL350, g, e.comAno());
    for (const LinhaBanco& g : orgaos)
        e.f.linha(manad::kL400, g,
                  e.comAno({{u"UNIDADE"_s, unidadeManad(g.texto("CODIGO"))},
                            {u"PODER"_s, poder(g.texto("PODER"))},
                            {u"CNPJ"_s, cnpjEntidade}}));
    e.avancar();
    // The pairs are in register order, and each one counts as a step of progress.
    for (const auto& [registro, sql] : {std::pair{&manad::kL450, kSqlFuncoes}, std::pair{&manad::kL500, kSqlSubFuncoes},
                                        std::pair{&manad::kL550, kSqlProgramas}, std::pair{&manad::kL650, kSqlAcoes}}) {
        for (const LinhaBanco& c : e.ler(sql))
            e.f.linha(*registro, c, e.comAno());
        e.avancar();
    }
    for (const LinhaBanco& n : e.ler(kSqlNaturezas))
        e.f.linha(manad::kL700, n,
                  e.comAno({{u"TIPO"_s, n.texto("ACEITA") == QLatin1String("S") ? u"A"_s : u"S"_s},
                            {u"NIVEL"_s, nivelNatureza(n.texto("CODIGO"))}}));
    e.avancar();
    escreverCredores(e, credores);
    e.avancar();
    // gerar has already refused works whose type has no code, so tipoObra does not come back empty
    // here.
    for (const LinhaBanco& w : obras)
        e.f.linha(manad::kL800, w, e.comAno({{u"TIPO_OBRA"_s, tipoObra(w.texto("TIPO"))}}));
    e.avancar();
}

// Block 9: every register with its lines; 9900, 9990 and 9999 count the
// lines about to be written.
void escreverBloco9(LinhasManad& f)
{
    f.linha(manad::abertura("9001"), {{u"IND_MOV"_s, u"0"_s}});
    const QStringList& todos = registrosManad();
    for (const QString& reg : todos) {
        // For registers of earlier blocks, and for 9001, the counter is already final. The last
        // three are not: 9900 will have one line per listed register, 36 in all, and 9990 and 9999
        // one each.
        int n = f.contagem().registro(reg);
        if (reg == QLatin1String("9900"))
            n = int(todos.size());
        else if (reg == QLatin1String("9990") || reg == QLatin1String("9999"))
            n = 1;
        f.linha(manad::k9900, {{u"REG_BLC"_s, reg}, {u"QTD_LIN"_s, std::int64_t(n)}});
    }
    // Adds this line and the 9999 that follows, which belongs to block 9 too: one 9001 and 36
    // lines of 9900 make 37, so the register declares 39.
    f.linha(manad::k9990, {{u"QTD_LIN"_s, std::int64_t(f.contagem().blocos.at(u'9') + 2)}});
    // The total already includes the 9990 line; the 1 added is this last line itself.
    f.linha(manad::k9999, {{u"QTD_LIN"_s, std::int64_t(f.contagem().total + 1)}});
}

} // namespace

ResultadoManad GeradorManad::gerar(const OpcoesManad& o, const ProgressoManad& progresso) const
{
    ResultadoManad r;
    // One set of parameters serves the run's selects, whichever of the three names they use. A
    // versaoReceita that is not a number becomes 0.
    const db::Params params{{QStringLiteral("ug"), o.undGestora},
                            {QStringLiteral("ano"), o.anoExercicio},
                            {QStringLiteral("vr"), o.versaoReceita.toInt()}};
    const Leitura ler = [&](const QString& sql) { return lerLinhas(banco_, sql, params); };
    const Percurso percorrer = [&](const QString& sql, const std::function<void(const LinhaBanco&)>& linha) {
        paraCadaLinha(banco_, sql, params, linha);
    };

    const auto unidades = ler(kSqlUnidade);
    // Returns at once, unlike the checks below, because they and the writing need the unit's row.
    if (unidades.empty()) {
        r.problemas << msgUnidadeGestoraNaoCadastrada(banco_, o.undGestora, o.unidade);
        return r;
    }
    const LinhaBanco& u = unidades.front();
    // Restores leading zeros missing from the registry: twelve digits gain two. A longer text is
    // not cut and goes to the validation as it is, while the message shows the value as
    // registered.
    const QString cnpj = u.texto("CNPJ").rightJustified(14, u'0');
    if (!ValidarCNPJ(cnpj))
        r.problemas << QStringLiteral("C.N.P.J. da unidade gestora inválido: \"%1\".").arg(u.texto("CNPJ"));
    const QString cpf = SomenteDigitos(o.cpf);
    if (!ValidarCPF(cpf))
        r.problemas << kMsgManadCpfInvalido;
    // Kept for L750 as well, so the creditors written are the very rows checked here.
    const auto credores = ler(kSqlCredores);
    for (const LinhaBanco& f : credores) {
        const QString doc = f.texto("CPFCNPJ");
        const bool pj = f.texto("TIPOCREDOR") == QLatin1String("2");
        if (pj ? !ValidarCNPJ(doc) : !ValidarCPF(doc.mid(3, 11)))
            r.problemas << QStringLiteral("Credor %1 %2: %3 inválido \"%4\".")
                               .arg(inteiro(f.valor("CODIGO"), 5), f.texto("NOME"),
                                    pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"), doc);
    }
    const auto obras = ler(kSqlObras);
    for (const LinhaBanco& w : obras)
        if (tipoObra(w.texto("TIPO")).isEmpty())
            r.problemas << QStringLiteral("Empenho %1: a obra \"%2\" tem o tipo \"%3\", que não é um tipo de obra.")
                               .arg(inteiro(w.valor("NEMP"), 7), w.texto("NUMEROOBRA"), w.texto("TIPO"));
    // Problems are accumulated up to this point so that the user receives them in one message.
    // LinhasManad is created after it, so a refused run does not reach the output file.
    if (!r.problemas.isEmpty())
        return r;

    const QString caminho = QDir(o.pasta).filePath(QStringLiteral("MANAD") + o.anoExercicio + QStringLiteral(".txt"));
    LinhasManad f(caminho);
    const int passos = 20;
    int passo = 0;
    // An empty `progresso` is allowed; the test is needed because calling an empty std::function
    // throws.
    const std::function<void()> avancar = [&] {
        if (progresso)
            progresso(++passo, passos);
    };
    const EscritaManad e{f, o, ler, percorrer, avancar};
    escreverBlocosSemDados(e, u, cnpj, cpf);
    avancar();
    f.linha(manad::abertura("L001"), {{u"IND_MOV"_s, u"0"_s}});
    escreverExecucao(e);
    // Without a CNPJ given for the entity, the L400 lines take the unit's own, already padded to
    // 14 digits.
    escreverCadastros(e, o.cnpjEntidade.isEmpty() ? cnpj : o.cnpjEntidade, credores, obras);
    // Must follow the last L line, since L990 takes its count from what was written; block 9 in
    // turn needs the finished counts of the other blocks.
    f.fecharBloco(u'L', "L990");
    escreverBloco9(f);
    f.concluir();
    avancar();
    // Filled in after concluir has returned, so a result with problems has no file name. The
    // counts are copied because `f` ends with this call.
    r.arquivo = caminho;
    r.contagem = f.contagem();
    return r;
}

} // namespace tavrin
