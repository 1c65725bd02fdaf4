/*
 * Builds the revenue and expense tables of the budget balance and then closes one against the
 * other. Each table is first assembled in memory, from amounts read once and summed per line by
 * code prefix or by a predicate, and then written for the operator. The expense run also reads
 * back the stored revenue rows, compares the two totals and records a déficit on the revenue side
 * or a superávit on the expense side. Revenue therefore has to be generated before expense for the
 * balance to have figures to work on.
 */
#include "fiscal/anexos/AnexoI_BalancoOrcamentario.h"

#include "core/Funcoes.h"
#include "db/Query.h"
#include "fiscal/anexos/DespesaRREO.h"

#include <QHash>
#include <QSet>

namespace tavrin {

namespace {

// The category, origin and species codes of the national list, in code
// order: each category followed by its origins, each origin by its species.
const QString kSqlCodigosReceita =
    QStringLiteral("select CODIGO, DESCRICAO from TBRECEITA_STNTCE where substring(CODIGO from 4 for 5) = '00000' "
                   "and CODIGO < '70000000' and CODIGO <> '29200000' order by CODIGO");
// Links the entity's own revenue codes to the national ones; only codes of the bound version enter
// the table.
const QString kSqlReceitas = QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = :versao");
// Grouping by month and by both entry types keeps apart what the reader needs to give each sum its
// sign and to pick out the bimester.
const QString kSqlArrecadacao = QStringLiteral(R"(
select CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC, sum(VALOR)
  from TBCAIXA
 where RD = 1 and OE = 1 and MMAA <= :competencia
 group by CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC)");
const QString kSqlPrevisaoAnexoI = QStringLiteral(
    "select CODIGO, TIPO_LANC, sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = :ano group by CODIGO, TIPO_LANC");
const QString kSqlSuperavitCreditos = QStringLiteral("select sum(VALOR_SF) from TBDECRETO where MMAA <= :fim");

// Categories 3, 4 and 9 of the nature registry and their groups.
const QString kSqlNaturezas =
    QStringLiteral("select CODIGO, DESCR from TBNDESP where substring(CODIGO from 1 for 1) in ('3', '4', '9') "
                   "and substring(CODIGO from 3 for 7) = '0000000' order by CODIGO");
// Finds every órgão sharing the managing unit of the given one. If that órgão is not registered
// the subquery is null, no row matches and the reserve line sums nothing.
const QString kSqlOrgaosRPPS = QStringLiteral(
    "select CODIGO from TBORGAO where UND_GESTORA = (select first 1 UND_GESTORA from TBORGAO where CODIGO = :rpps)");

// VALOR02 is the updated forecast and VALOR05 the revenue realised up to the bimester, cells 1 and
// 4 of a row in memory.
const QString kSqlLinhasReceita = QStringLiteral(
    "select REFERENCIA1, VALOR02, VALOR05 from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador "
    "and REFERENCIA1 in ('V', 'VI', 'VII')");
const QString kSqlDeficitVI =
    QStringLiteral("update TBREL_CONTABIL set VALOR05 = :d where RELATORIO = :relatorio and OPERADOR = :operador "
                   "and REFERENCIA1 = 'VI'");
// Without a forecast the share keeps what the revenue wrote.
const QString kSqlTotalVII = QStringLiteral(
    "update TBREL_CONTABIL set VALOR05 = :v5, VALOR07 = :v7 where RELATORIO = :relatorio and OPERADOR = :operador "
    "and REFERENCIA1 = 'VII'");
const QString kSqlPercentualVII =
    QStringLiteral("update TBREL_CONTABIL set VALOR06 = :v6 where RELATORIO = :relatorio and OPERADOR = :operador "
                   "and REFERENCIA1 = 'VII'");
// Parameters v4, v6 and v7 correspond to the 0-based columns 3, 5 and 6 of kColunasSuperavit;
// their names are built from those indices when the step binds them, so both must change together.
const QString kSqlSuperavit =
    QStringLiteral("update TBREL_CONTABIL set VALOR04 = :v4, VALOR06 = :v6, VALOR07 = :v7 where RELATORIO = :relatorio "
                   "and OPERADOR = :operador and REFERENCIA1 = :referencia");

// Forecast, realised in the bimester and realised up to it, net of deductions.
struct SomasReceita {
    Currency previsao, bimestre, acumulado;
    void somar(const SomasReceita& o)
    {
        previsao += o.previsao;
        bimestre += o.bimestre;
        acumulado += o.acumulado;
    }
};

// A line numbered by its place: SIT "000", "001", ...
class Numeracao {
public:
    // Keeps a reference to the rows, so they must outlive it. One instance serves a whole table,
    // since the count runs on across the line groups.
    explicit Numeracao(LinhasAnexo& linhas) : linhas_(linhas) {}
    LinhaAnexo& adicionar(const QString& tipo, const QString& referencia1, const QString& desc1)
    {
        LinhaAnexo& l = linhas_.adicionar(std::nullopt, tipo, referencia1, desc1);
        l.sit = CompletarZeros(contador_++, 3);
        return l;
    }

private:
    LinhasAnexo& linhas_;
    int contador_ = 0;
};

// VALOR01..VALOR07 of a revenue line; the shares stay empty without a forecast.
void preencherReceita(LinhaAnexo& l, const SomasReceita& s)
{
    // The forecast fills both the initial and the updated column. With a forecast of 200 and 120
    // realised, the last column shows a balance of 80; it turns negative when more is collected
    // than forecast.
    l.valor[0] = s.previsao;
    l.valor[1] = s.previsao;
    l.valor[2] = s.bimestre;
    l.valor[3] = percentualAnexo(s.bimestre, s.previsao, true);
    l.valor[4] = s.acumulado;
    l.valor[5] = percentualAnexo(s.acumulado, s.previsao, true);
    l.valor[6] = s.previsao - s.acumulado;
}

// Loads every revenue amount at construction and answers the prefix sums from memory, so the
// number of lines in the table does not change the number of statements.
class ReceitaRREO {
public:
    ReceitaRREO(db::Database& banco, const ContextoAnexo& c) { ler(banco, c); }

    // The codes whose national code begins with the prefix.
    SomasReceita somas(const QString& prefixo) const
    {
        SomasReceita s;
        // One national code feeds each line whose prefix it matches: 11100000 counts under "1",
        // "11" and "111". Lines of different levels overlap and must not be added to one another.
        for (const auto& [stn, somas] : porCodigoSTN_)
            if (stn.startsWith(prefixo))
                s.somar(somas);
        return s;
    }
    // The prefixes must not contain one another, or the shared codes would be counted twice.
    SomasReceita somas(const QString& a, const QString& b) const
    {
        SomasReceita s = somas(a);
        s.somar(somas(b));
        return s;
    }
    const std::vector<std::pair<QString, QString>>& codigos() const { return codigos_; }
    Currency superavitCreditos() const { return superavit_; }
    int consultas() const { return consultas_; }

private:
    // Opens the statement and counts it.
    void abrir(db::Query& q, const QString& sql, const db::Params& parametros = {})
    {
        q.setSql(sql);
        q.bind(parametros);
        q.open();
        ++consultas_;
    }
    void ler(db::Database& banco, const ContextoAnexo& c)
    {
        // A single snapshot covers the five reads, so that forecast, receipts and code table
        // describe the same state even while others are posting entries.
        db::Transaction t(banco, db::TransactionOptions::readOnlySnapshot());
        db::Query q(banco, &t);
        abrir(q, kSqlCodigosReceita);
        for (; !q.eof(); q.next())
            codigos_.emplace_back(q.field(0).asString().trimmed(), q.field(1).asString());

        // The entity's codes of the edition in force and their national codes.
        QHash<QString, QString> stn;
        // Text that is not a number converts to version 0.
        abrir(q, kSqlReceitas, {{"versao", c.versaoReceita.trimmed().toInt()}});
        for (; !q.eof(); q.next())
            if (!q.field(1).isNull())
                stn.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());

        // Amounts gather under the entity's code first and move to the national code at the end,
        // where several entity codes may meet.
        std::map<QString, SomasReceita> porCodigo;
        // Months of the current bimester; their entries go into both the bimester and the
        // accumulated amount.
        const QStringList bimestre = mesesDoBimestre(c.competencia);
        abrir(q, kSqlArrecadacao, {{"competencia", c.competencia}});
        for (; !q.eof(); q.next()) {
            const QString codigo = q.field(0).asString().trimmed();
            // A code outside the version in force, or without a national code, is left out of the
            // lines and of the totals alike.
            if (!stn.contains(codigo))
                continue;
            const int tpl = q.field(2).asInt();
            const int tipo = q.field(3).asInt();
            const Currency valor = q.field(4).asCurrency();
            // Gross receipts and reversed deductions less deductions and reversed receipts.
            Currency liquido;
            // For example a receipt of 100, a reversal of 10, a deduction of 20 and a reversed
            // deduction of 5 give 100 - 10 - 20 + 5 = 75. Other combinations of types are skipped.
            if ((tpl == 1 && tipo == 1) || (tpl == 2 && tipo > 1))
                liquido = valor;
            else if ((tpl == 1 && tipo > 1) || (tpl == 2 && tipo == 1))
                liquido = -valor;
            else
                continue;
            SomasReceita& s = porCodigo[codigo];
            s.acumulado += liquido;
            if (bimestre.contains(q.field(1).asString().trimmed()))
                s.bimestre += liquido;
        }

        abrir(q, kSqlPrevisaoAnexoI, {{"ano", c.ano}});
        for (; !q.eof(); q.next()) {
            const QString codigo = q.field(0).asString().trimmed();
            if (!stn.contains(codigo))
                continue;
            // Type 1 is the gross forecast and higher types are its deductions, so the result is
            // net like the receipts; a type below 1 is ignored.
            const int tipo = q.field(1).asInt();
            if (tipo == 1)
                porCodigo[codigo].previsao += q.field(2).asCurrency();
            else if (tipo > 1)
                porCodigo[codigo].previsao -= q.field(2).asCurrency();
        }
        // Every key here passed the contains test above, so the lookup finds its national code.
        for (const auto& [codigo, s] : porCodigo)
            porCodigoSTN_[stn.value(codigo)].somar(s);

        // Bounded by BM_FIM, whereas the receipts above stop at the competência.
        abrir(q, kSqlSuperavitCreditos, {{"fim", c.parametros.texto(QStringLiteral("BM_FIM"))}});
        superavit_ = q.eof() ? Currency() : q.field(0).asCurrency();
        t.commit();
    }

    std::vector<std::pair<QString, QString>> codigos_; // national code, description
    std::map<QString, SomasReceita> porCodigoSTN_;
    Currency superavit_;
    int consultas_ = 0;
};

// The prefix that selects a code of the list and the indentation of its caption.
std::pair<QString, QString> prefixoEIndentacao(const QString& codigo)
{
    // The tests run from the longest prefix to the shortest and each overrides the one before:
    // 11100000 gives "111" with nine spaces, 11000000 gives "11" with six, 10000000 gives "1" with
    // three. Reversing the order would leave 10000000 with "100".
    QString prefixo = codigo;
    QString recuo = codigo;
    if (codigo.mid(3, 5) == u"00000") {
        prefixo = codigo.left(3);
        recuo = QString(9, u' ');
    }
    if (codigo.mid(2, 6) == u"000000") {
        prefixo = codigo.left(2);
        recuo = QString(6, u' ');
    }
    if (codigo.mid(1, 7) == u"0000000") {
        prefixo = codigo.left(1);
        recuo = QString(3, u' ');
    }
    // No test matched: the whole code serves as prefix and the caption is not indented.
    if (recuo == codigo)
        recuo.clear();
    return {prefixo, recuo};
}

void preencherDespesa(LinhaAnexo& l, const ColunasDespesa& v)
{
    for (std::size_t k = 0; k < v.size(); ++k)
        l.valor[k] = v[k];
}

ColunasDespesa colunasDaLinha(const LinhaAnexo& l)
{
    ColunasDespesa v;
    for (std::size_t k = 0; k < v.size(); ++k)
        v[k] = l.v(int(k));
    return v;
}

void somarColunas(ColunasDespesa& a, const ColunasDespesa& b)
{
    for (std::size_t k = 0; k < a.size(); ++k)
        a[k] += b[k];
}

// The four editions of a table by EdicaoRREO: 2018 is the 2019 member
// with its own difference, 2020 the 2021 member.
template <class Edicao, class Diferenca2018>
std::array<Edicao, 4> quatroEdicoes(const Edicao& de2019, const Edicao& de2021, Diferenca2018 diferenca)
{
    // The copies are taken before the difference is applied, so it touches 2018 only. The callers
    // index the array with the numeric value of EdicaoRREO, hence its order must follow that of
    // the enumeration.
    Edicao e2018 = de2019;
    e2018.edicao = EdicaoRREO::E2018;
    diferenca(e2018);
    Edicao e2020 = de2021;
    e2020.edicao = EdicaoRREO::E2020;
    return {e2018, de2019, e2020, de2021};
}

// Columns (0-based) of the superávit: committed, liquidated and paid up to the bimester.
constexpr std::array<int, 3> kColunasSuperavit{3, 5, 6};

} // namespace

const EdicaoAnexoIReceita& edicaoAnexoIReceita(EdicaoRREO e)
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const auto tabela = quatroEdicoes(
        EdicaoAnexoIReceita{EdicaoRREO::E2019, QStringLiteral("SUBTOTAL COM REFINANCIAMENTO (V)=(III+IV)"),
                            QStringLiteral("TOTAL (VII)=(V+VI)")},
        EdicaoAnexoIReceita{EdicaoRREO::E2021, QStringLiteral("TOTAL DAS RECEITAS (V)=(III+IV)"),
                            QStringLiteral("TOTAL COM DÉFICIT (VII)=(V+VI)")},
        [](EdicaoAnexoIReceita& x) { x.reaberturaCreditos = true; });
    return tabela[std::size_t(e)];
}

const EdicaoAnexoIDespesa& edicaoAnexoIDespesa(EdicaoRREO e)
{
    static const auto tabela = quatroEdicoes(
        EdicaoAnexoIDespesa{EdicaoRREO::E2019, QStringLiteral("SUBTOTAL C/ REFINANCIAMENTO (XII) = (X+XI)"),
                            QStringLiteral("TOTAL (XIV)=(XII+XIII)")},
        EdicaoAnexoIDespesa{EdicaoRREO::E2021, QStringLiteral("TOTAL DAS DESPESAS (XII) = (X+XI)"),
                            QStringLiteral("TOTAL COM SUPERÁVIT (XIV)=(XII+XIII)")},
        [](EdicaoAnexoIDespesa& x) { x.superavitAposDeficit = true; });
    return tabela[std::size_t(e)];
}

ResultadoAnexoIReceita montarAnexoIReceita(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    const EdicaoAnexoIReceita& ed = edicaoAnexoIReceita(e);
    const ReceitaRREO receita(banco, c);
    ResultadoAnexoIReceita r;
    Numeracao n(r.linhas);
    const QString t1 = QStringLiteral("0001");

    preencherReceita(
        n.adicionar(t1, QStringLiteral("0000000000"), QStringLiteral("RECEITAS (EXCETO INTRA-ORÇAMENTÁRIAS) (I)")),
        receita.somas(QStringLiteral("1"), QStringLiteral("2")));
    for (const auto& [codigo, descricao] : receita.codigos()) {
        const auto [prefixo, recuo] = prefixoEIndentacao(codigo);
        // The eight-digit code is padded to ten for the reference: 11100000 becomes 1110000000.
        preencherReceita(n.adicionar(t1, (codigo + QStringLiteral("00")).left(10), recuo + descricao),
                         receita.somas(prefixo));
    }
    preencherReceita(
        n.adicionar(t1, QStringLiteral("8888888888"), QStringLiteral("RECEITAS (INTRA-ORÇAMENTÁRIAS) (II)")),
        receita.somas(QStringLiteral("7"), QStringLiteral("8")));

    // Lines I and II as written (two places), added up.
    SomasReceita total;
    // Cells 1, 2 and 4 supply forecast, bimester and accumulated, in the field order of
    // SomasReceita. Shares and balance are not added up but worked out again from the total.
    for (const QString& ref : {QStringLiteral("0000000000"), QStringLiteral("8888888888")}) {
        const LinhaAnexo& l = r.linhas.achar(ref);
        total.somar({l.v(1), l.v(2), l.v(4)});
    }
    preencherReceita(n.adicionar(QStringLiteral("0002"), QStringLiteral("III"),
                                 QStringLiteral("SUBTOTAL DAS RECEITAS (III)=(I+II)")),
                     total);
    const char* operacoes[] = {"OPERAÇÕES DE CRÉDITO/REFINANCIAMENTO (IV)",
                               "   Operações de Créditos - Mercado Interno",
                               "      Mobiliária",
                               "      Contratual",
                               "   Operações de Créditos - Mercado Externo",
                               "      Mobiliária",
                               "      Contratual"};
    // These lines carry explicit zeros in all seven columns, under references 0003000001 to
    // 0003000007. As IV is zero, line V can reuse the total of III unchanged.
    for (int i = 0; i < 7; ++i) {
        LinhaAnexo& l = n.adicionar(QStringLiteral("0003"), QStringLiteral("000300000%1").arg(i + 1),
                                    QString::fromUtf8(operacoes[i]));
        for (int k = 0; k < 7; ++k)
            l.valor[std::size_t(k)] = Currency();
    }
    preencherReceita(n.adicionar(QStringLiteral("0004"), QStringLiteral("V"), ed.legendaV), total);
    // Only the accumulated column gets a value, a zero that the expense run overwrites when there
    // is a déficit.
    n.adicionar(QStringLiteral("0005"), QStringLiteral("VI"), QStringLiteral("DÉFICIT (VI)")).valor[4] = Currency();
    // Starts out equal to line V; the expense run replaces its realised amount, share and balance
    // once a déficit is known.
    LinhaAnexo& vii = n.adicionar(QStringLiteral("0006"), QStringLiteral("VII"), ed.legendaVII);
    preencherReceita(vii, total);
    // Without a forecast its shares read 0, not empty.
    vii.valor[3] = percentualAnexo(total.bimestre, total.previsao);
    vii.valor[5] = percentualAnexo(total.acumulado, total.previsao);

    const QString t7 = QStringLiteral("0007");
    // The heading and the credits line below show the same sum, while the RPPS line between them
    // receives no value.
    n.adicionar(t7, QStringLiteral("TOTALEXANT"), QStringLiteral("SALDOS DOS EXÉRCICIOS ANTERIORES")).valor[4] =
        receita.superavitCreditos();
    n.adicionar(t7, {}, QStringLiteral("   Recursos Arrecadados em Exercícios Anteriores - RPPS"));
    n.adicionar(t7, {}, QStringLiteral("   Superávit Financeiro Utilizado para Créditos Adicionais")).valor[4] =
        receita.superavitCreditos();
    if (ed.reaberturaCreditos)
        n.adicionar(t7, {}, QStringLiteral("   Reabertura de Créditos Adicionais")).valor[4] = Currency();
    r.consultas = receita.consultas();
    return r;
}

ResultadoAnexoIReceita GerarAnexoIReceita(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    ResultadoAnexoIReceita r = montarAnexoIReceita(banco, c, e);
    // The rows stored here are what the balance step of the expense run later looks up by report
    // and operator.
    gravarAnexo(banco, kRelatorioAnexoIReceita, c.cpf, r.linhas);
    return r;
}

// Assembles the expense rows without any superávit: XIII holds zeros and XIV the plain totals
// until GerarAnexoIDespesa adds the balance.
ResultadoAnexoIDespesa montarAnexoIDespesa(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    const EdicaoAnexoIDespesa& ed = edicaoAnexoIDespesa(e);
    const DespesaRREO despesa = DespesaRREO::ler(banco, c);
    const bool ultimo = ultimoBimestre(c);
    ResultadoAnexoIDespesa r;
    r.consultas = despesa.consultas();
    Numeracao n(r.linhas);
    // Adds a line and fills it with the sum of the expense classes the predicate accepts; the
    // last-bimester flag is passed on to the column calculation.
    auto linha = [&](const QString& tipo, const QString& ref, const QString& desc,
                     const std::function<bool(const ClasseDespesa&)>& escopo) -> LinhaAnexo& {
        LinhaAnexo& l = n.adicionar(tipo, ref, desc);
        preencherDespesa(l, colunasDespesa(despesa.somar(escopo), ultimo));
        return l;
    };
    const QString t1 = QStringLiteral("0001");

    // Begins as line VIII and receives line IX further down. The registry lines between them are
    // subdivisions of VIII and stay out of it.
    ColunasDespesa colunasTotais =
        colunasDaLinha(linha(t1, QStringLiteral("VIII"), QStringLiteral("DESPESAS (EXCETO INTRA-ORÇAMENTÁRIAS) (VIII)"),
                             [](const ClasseDespesa& k) { return !k.intraOrcamentaria(); }));

    // Categories and groups of the registry, up to category 9: a group 99
    // after it has no line (the reserve of the pension fund has its own).
    db::Query q(banco);
    q.setSql(kSqlNaturezas);
    q.open();
    ++r.consultas;
    // Declared outside the loop, so a code that is neither a category nor a group takes the
    // indentation of the row before it.
    QString recuo;
    for (; !q.eof(); q.next()) {
        // Padding to ten characters lets the tests below compare full-length codes: 3000000000
        // becomes key "3" with three spaces, 3100000000 becomes "31" with six.
        const QString codigo = q.field(0).asString().leftJustified(10, u' ');
        QString chave;
        if (codigo.mid(1, 9) == u"000000000") {
            chave = codigo.left(1);
            recuo = QString(3, u' ');
        } else if (codigo.mid(2, 8) == u"00000000") {
            chave = codigo.left(2);
            recuo = QString(6, u' ');
        } else {
            chave = codigo.trimmed();
        }
        // Intra-budget classes are excluded here as in line VIII, since line IX gathers them
        // without a breakdown.
        linha(t1, chave, recuo + q.field(1).asString(),
              [chave](const ClasseDespesa& k) { return k.ndesp.startsWith(chave) && !k.intraOrcamentaria(); });
        if (chave == u"9")
            break;
    }

    // This must precede the calls of deSlots, which captures the totals by reference and writes
    // what they hold at that moment.
    somarColunas(colunasTotais,
                 colunasDaLinha(linha(t1, QStringLiteral("IX"), QStringLiteral("DESPESAS (INTRA-ORÇAMENTÁRIA) (IX)"),
                                      [](const ClasseDespesa& k) { return k.intraOrcamentaria(); })));
    auto deSlots = [&](const QString& tipo, const QString& ref, const QString& desc) {
        preencherDespesa(n.adicionar(tipo, ref, desc), colunasTotais);
    };
    deSlots(QStringLiteral("0002"), QStringLiteral("X"), QStringLiteral("SUBTOTAL DAS DESPESAS (X) = (VIII+IX)"));
    const char* amortizacoes[] = {"AMORTIZACAO DA DÍVIDA/REFINANCEIAMENTO (XI)",
                                  "   AMORTIZAÇÃO DA DÍVIDA INTERNA",
                                  "      DÍVIDA MOBILIÁRIA",
                                  "      OUTRAS DIVIDAS",
                                  "   AMORTIZAÇÃO DA DÍVIDA EXTERNA ",
                                  "      DÍVIDA MOBILIÁRIA",
                                  "      OUTRAS DÍVIDAS"};
    // Seven lines of zeros, so XII equals X and takes the same totals.
    for (int i = 0; i < 7; ++i)
        preencherDespesa(n.adicionar(QStringLiteral("0003"), QStringLiteral("0003%1").arg(i + 1),
                                     QString::fromUtf8(amortizacoes[i])),
                         ColunasDespesa{});
    deSlots(QStringLiteral("0004"), QStringLiteral("XII"), ed.legendaXII);
    LinhaAnexo& xiii = n.adicionar(QStringLiteral("0005"), QStringLiteral("XIII"), QStringLiteral("SUPERÁVIT (XIII)"));
    // Only the three columns the superávit can fill get a zero; the others are left unset.
    for (int k : kColunasSuperavit)
        xiii.valor[std::size_t(k)] = Currency();
    deSlots(QStringLiteral("0006"), QStringLiteral("XIV"), ed.legendaXIV);

    // The pension fund's reserve: category 9 of the órgãos of its managing unit.
    QSet<QString> orgaosRPPS;
    q.setSql(kSqlOrgaosRPPS);
    q.bind(QStringLiteral("rpps"), c.parametros.texto(QStringLiteral("ORGAORPPS")));
    q.open();
    ++r.consultas;
    for (; !q.eof(); q.next())
        orgaosRPPS.insert(q.field(0).asString().trimmed());
    // Comes after the totals and is not added to them: each of its classes is already counted in
    // VIII or IX.
    linha(QStringLiteral("0007"), QStringLiteral("RPPS"), QStringLiteral("RESERVA DO RRPS"),
          [&orgaosRPPS](const ClasseDespesa& k) { return k.ndesp.startsWith(u'9') && orgaosRPPS.contains(k.orgao); });
    return r;
}

// Writes the rows and closes the balance as one unit, then brings the returned rows into line with
// what was stored.
ResultadoAnexoIDespesa GerarAnexoIDespesa(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    ResultadoAnexoIDespesa r = montarAnexoIDespesa(banco, c, e);
    const EdicaoAnexoIDespesa& ed = edicaoAnexoIDespesa(e);
    const LinhaAnexo& xii = r.linhas.achar(QStringLiteral("XII"));
    const bool ultimo = ultimoBimestre(c);

    // The balance step, in the transaction of the rows: it reads the
    // revenue rows the same operator's run of report 200 left and edits
    // them in place. Line VII is line V plus the déficit, so running the
    // expense again without the revenue never adds the déficit twice.
    BalancoAnexoI b;
    gravarAnexo(banco, kRelatorioAnexoIDespesa, c.cpf, r.linhas, [&](db::Transaction& t) {
        // Starting again from an empty balance keeps amounts of an earlier pass from leaking in if
        // the callback is run more than once.
        b = {};
        b.empenhado = xii.v(3);
        b.liquidado = xii.v(5);
        b.pago = xii.v(6);
        const db::Params chave{{"relatorio", kRelatorioAnexoIReceita}, {"operador", c.cpf}};
        db::Query q(banco, &t);
        q.setSql(kSqlLinhasReceita);
        q.bind(chave);
        q.open();
        // try_emplace keeps the first row found for a reference and ignores repeats.
        std::map<QString, std::pair<Currency, Currency>> receita; // REFERENCIA1: VALOR02, VALOR05 (the first row)
        for (; !q.eof(); q.next())
            receita.try_emplace(q.field(0).asString().trimmed(), q.field(1).asCurrency(), q.field(2).asCurrency());
        const auto v = receita.find(QStringLiteral("V"));
        // Without a line V the revenue counts as zero: a positive expense then gives a déficit in
        // the result.
        b.receita = v == receita.end() ? Currency() : v->second.second;

        // The last bimester compares revenue with what was committed, the earlier ones with what
        // was liquidated. Equal amounts produce no déficit.
        const Currency despesa = ultimo ? b.empenhado : b.liquidado;
        if (despesa > b.receita) {
            // With revenue 900 and liquidated expense 1000 the déficit is 100: VI shows 100 and
            // VII shows 1000 realised. If VII has a forecast of 1200, its balance becomes 200.
            b.deficit = despesa - b.receita;
            if (receita.count(QStringLiteral("VI"))) {
                db::Params p = chave;
                p.push_back({"d", b.deficit});
                banco.execute(kSqlDeficitVI, p, &t);
                // Set only when a line VI exists to receive the amount; the superávit test below
                // depends on this flag, not on the déficit itself.
                b.deficitGravado = true;
            }
            const auto vii = receita.find(QStringLiteral("VII"));
            if (vii != receita.end()) {
                const Currency previsao = vii->second.first;
                const Currency realizada = b.receita + b.deficit;
                db::Params p = chave;
                p.push_back({"v5", realizada});
                p.push_back({"v7", previsao - realizada});
                banco.execute(kSqlTotalVII, p, &t);
                // A zero forecast allows no division, so the share is updated only when there is
                // one.
                if (!previsao.isZero()) {
                    db::Params pp = chave;
                    pp.push_back({"v6", *percentualAnexo(realizada, previsao)});
                    banco.execute(kSqlPercentualVII, pp, &t);
                }
            }
        }
        // Editions without superavitAposDeficit show one or the other: a recorded déficit rules
        // out the superávit. The 2018 edition goes on and tests each column separately.
        if (ed.superavitAposDeficit || !b.deficitGravado) {
            const std::array<Currency, 3> despesas{b.empenhado, b.liquidado, b.pago};
            // In 2018, with revenue 900 against 1200 committed, 1000 liquidated and 800 paid, only
            // the paid column has a superávit, of 100. XIII then shows 0, 0 and 100, and the paid
            // amount in XIV rises to 900.
            for (std::size_t i = 0; i < 3; ++i)
                if (despesas[i] < b.receita)
                    b.superavit[i] = b.receita - despesas[i];
            const LinhaAnexo& xiv = r.linhas.achar(QStringLiteral("XIV"));
            for (const auto& [ref, base] : {std::pair{QStringLiteral("XIII"), ColunasDespesa{}},
                                            std::pair{QStringLiteral("XIV"), colunasDaLinha(xiv)}}) {
                db::Params p = chave;
                // Relies on the report being the first entry of the key; the operator stays as it
                // is.
                p[0].second = kRelatorioAnexoIDespesa;
                p.push_back({"referencia", ref});
                for (std::size_t i = 0; i < 3; ++i) {
                    const int k = kColunasSuperavit[i];
                    // Columns 3, 5 and 6 yield the names v4, v6 and v7. XIII starts from zero and
                    // XIV from its totals, so each update writes a full amount rather than an
                    // increment.
                    p.push_back({QStringLiteral("v%1").arg(k + 1), base[std::size_t(k)] + b.superavit[i]});
                }
                banco.execute(kSqlSuperavit, p, &t);
            }
        }
    });
    // Repeats the stored change on the rows in memory. It has to wait until the write is over,
    // because the callback takes the base of XIV from these same rows and would otherwise add the
    // superávit twice. When no superávit was worked out the additions are zero.
    for (const QString& ref : {QStringLiteral("XIII"), QStringLiteral("XIV")}) {
        LinhaAnexo& l = r.linhas.achar(ref);
        for (std::size_t i = 0; i < 3; ++i) {
            const auto k = std::size_t(kColunasSuperavit[i]);
            l.valor[k] = l.v(int(k)) + b.superavit[i];
        }
    }
    r.balanco = b;
    return r;
}

} // namespace tavrin
