/*
 * Turns a table of line definitions and the stored revenue into twelve monthly columns, their sum
 * and the forecast of each row. Older edition tables are made by patching newer ones, and
 * MontagemAnexoIII runs a table in passes: ler() loads the amounts into memory, the first pass
 * fills the rows that come straight from movements, and the later ones derive the remainder rows,
 * line II and lines III to VII from rows already filled. The passes cannot be swapped, since each
 * finds its operands by REFERENCIA1 in the result. GerarAnexoIII also stores the rows.
 */
#include "fiscal/anexos/AnexoIII_RCL.h"

#include "core/Competencia.h"
#include "db/Query.h"

#include <QHash>
#include <QSet>

namespace tavrin {

namespace {

using FIII = FormulaAnexoIII;

// An omitted list stays empty and falls back later: `mensal` to the reference, `previsao` to
// `mensal`. IPTU, given only "1118011", is thus read under that one prefix for months and forecast
// alike.
LinhaEdicaoAnexoIII linhaAnexoIII(int seq, const char* ref, const char* tipo, const char* desc, FIII f = FIII::Receita,
                                  QStringList mensal = {}, QStringList previsao = {}, const char* a = "",
                                  const char* b = "")
{
    LinhaEdicaoAnexoIII l;
    l.sequencia = seq;
    l.referencia1 = QString::fromUtf8(ref);
    l.tipo = QString::fromUtf8(tipo);
    l.desc1 = QString::fromUtf8(desc);
    l.formula = f;
    l.mensal = std::move(mensal);
    l.previsao = std::move(previsao);
    l.a = QString::fromUtf8(a);
    l.b = QString::fromUtf8(b);
    return l;
}

// The position of a row is also its address: row n must sit at index n - 1 with `sequencia` n,
// because porSequencia and the caption below index by position. A row inserted in the middle
// shifts the later numbers that the older editions patch.
EdicaoAnexoIII montarAnexoIII2021()
{
    EdicaoAnexoIII e;
    e.edicao = EdicaoRREO::E2021;
    e.linhas = {
        linhaAnexoIII(1, "1", "1", "RECEITAS CORRENTES (I)"),
        linhaAnexoIII(2, "11", "11", "   Impostos, Taxas e Contribuições de Melhoria"),
        linhaAnexoIII(3, "1118011", "1104", "       IPTU"),
        linhaAnexoIII(4, "1118023", "1106", "       ISS"),
        linhaAnexoIII(5, "1118014", "1105", "       ITBI"),
        linhaAnexoIII(6, "1113", "1107", "       IRRF"),
        linhaAnexoIII(7, "11X", "1108", "      Outros Impostos, Taxas e Contribuições de Melhoria", FIII::Resto, {}, {},
                      "11", "111"),
        linhaAnexoIII(8, "12", "12", "   Contribuições"),
        linhaAnexoIII(9, "13", "13", "   Receitas Patrimonial"),
        linhaAnexoIII(10, "1321", "1301", "      Rendimentos de Aplicação Financeira"),
        linhaAnexoIII(11, "13X", "1302", "      Outras Receitas Patrimoniais", FIII::Resto, {}, {}, "13", "1321"),
        linhaAnexoIII(12, "14", "14", "   Receita Agropecuária"),
        linhaAnexoIII(13, "15", "15", "   Receita Industrial"),
        linhaAnexoIII(14, "16", "16", "   Receita de Serviços"),
        linhaAnexoIII(15, "17", "17", "   Transferências Correntes"),
        linhaAnexoIII(16, "17180121", "1702", "      Cota-Parte do FPM", FIII::Receita,
                      {"17180121", "17180131", "17180141"}),
        linhaAnexoIII(17, "17280111", "1703", "      Cota-Parte do ICMS"),
        linhaAnexoIII(18, "17280121", "1704", "      Cota-Parte do IPVA"),
        linhaAnexoIII(19, "17180151", "1705", "      Cota-Parte do ITR"),
        linhaAnexoIII(20, "17180611", "1706", "      Transferências da LC 87/1996"),
        linhaAnexoIII(21, "1728013", "1707", "      Transferências da LC 61/1989"),
        linhaAnexoIII(22, "175801", "1708", "      Transferências do FUNDEB", FIII::Receita, {"175801", "1718091"}),
        linhaAnexoIII(23, "17X", "1709", "      Outras Transferências Correntes", FIII::Resto, {}, {}, "17", "17"),
        linhaAnexoIII(24, "19", "18", "   Outras Receitas Correntes"),
        linhaAnexoIII(25, "II", "2", "DEDUÇÕES (II)", FIII::Deducoes),
        linhaAnexoIII(26, "121801", "22", "   Contrib. do Servidor para o Plano de Previdência", FIII::Deducao,
                      {"121801", "121802"}, {"121801", "121804"}),
        linhaAnexoIII(27, "1990031", "24", "   Compensação Financ. entre Regimes Previdência", FIII::Deducao,
                      {"1990031", "121803", "121804", "121502"}, {"1990031"}),
        linhaAnexoIII(28, "DED", "25", "   Dedução de Receita para Formação do FUNDEB", FIII::DeducaoFundeb),
        linhaAnexoIII(29, "III", "3", "RECEITA CORRENTE LÍQUIDA (III) = (I-II)", FIII::Soma, {}, {}, "1", "II"),
        linhaAnexoIII(
            30, "IV", "4",
            "(-) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) "
            "(IV)",
            FIII::Emenda, {"171"}, {}, "3110"),
        linhaAnexoIII(31, "V", "5", "RCL AJUSTADA P/CALC. LIMITES DE ENDIVIDAMENTO (V)=(III-IV)", FIII::Diferenca, {},
                      {}, "III", "IV"),
        linhaAnexoIII(
            32, "VI", "6",
            "(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16, da CF) (VI)",
            FIII::Emenda, {"171"}, {}, "3120"),
        linhaAnexoIII(33, "VII", "7", "RCL AJUSTADA P/CALC. LIMITES DESPESA C/ PESSOAL (VII)=(V-VI)", FIII::Diferenca,
                      {}, {}, "V", "VI"),
    };
    // Index 28 is row 29, line III. The caption is kept apart from the rows so that the 2019 and
    // 2018 tables, which drop row 29, still carry it.
    e.legendaRCL = e.linhas[28].desc1;
    return e;
}

// There is no range check: `seq` must lie between 1 and the number of rows left, so 28 is the
// highest valid value once the 2019 table has been cut.
LinhaEdicaoAnexoIII& porSequencia(EdicaoAnexoIII& e, int seq)
{
    return e.linhas[std::size_t(seq - 1)];
}

EdicaoAnexoIII montarAnexoIII2019()
{
    EdicaoAnexoIII e = montarAnexoIII2021();
    e.edicao = EdicaoRREO::E2019;
    // Cuts rows 29 to 33, lines III to VII; the flag below makes executar() work out the net
    // revenue without them.
    e.linhas.resize(28);
    e.linhasIIIaVII = false;
    LinhaEdicaoAnexoIII& l26 = porSequencia(e, 26);
    l26.desc1 = QStringLiteral("   Contrib. para o Plano de Previdência do Servidor");
    l26.mensal = {QStringLiteral("121801"), QStringLiteral("121804")};
    // With this list empty, previsao() uses the two monthly prefixes just set.
    l26.previsao = {};
    LinhaEdicaoAnexoIII& l27 = porSequencia(e, 27);
    l27.referencia1 = QStringLiteral("19900311");
    // With both lists empty, months and forecast read the single prefix 19900311.
    l27.mensal = {};
    l27.previsao = {};
    return e;
}

EdicaoAnexoIII montarAnexoIII2018()
{
    EdicaoAnexoIII e = montarAnexoIII2019();
    e.edicao = EdicaoRREO::E2018;
    e.deducaoFundebAnteriorNaLista = true;
    e.mesesDe2017ComCodigosAntigos = true;
    // "X" replaces both prefix and label. The row has no list and no old code, so it is looked up
    // under "X" itself, and as the label no longer begins with "17" the remainder row 17X stops
    // subtracting it.
    porSequencia(e, 21).referencia1 = QStringLiteral("X");
    LinhaEdicaoAnexoIII& l26 = porSequencia(e, 26);
    l26.referencia1 = QStringLiteral("121004");
    // The 2019 step already emptied `previsao`, so the new reference 121004 serves both lists.
    l26.mensal = {};
    porSequencia(e, 22).mensal = {};
    // Row number and the code it has in the months of 2017. Row 3, for instance, is read by 111202
    // in 122017 and by 1118011 in 012018. A row absent here uses its REFERENCIA1 as the old code.
    const std::pair<int, const char*> antigos[] = {
        {3, "111202"},    {4, "111305"},    {5, "111208"},    {6, "111204"},    {10, "1325"},
        {16, "17210102"}, {17, "17220101"}, {18, "17220102"}, {19, "17210105"}, {20, "172136"},
        {22, "1724"},     {26, "121029"},   {27, "192210"},   {28, "9"}};
    for (const auto& [seq, antigo] : antigos)
        porSequencia(e, seq).codigoAntigo = QString::fromLatin1(antigo);
    return e;
}

// The chart before 2018 split the FPM among three codes.
const QString kFpmAntigo = QStringLiteral("17210102");
const QStringList kFpmAntigos{QStringLiteral("17210102"), QStringLiteral("17210103"), QStringLiteral("17210104")};

// A revenue movement summed by the columns the lines tell apart.
struct Movimento {
    // `codigo` is matched against the code lists. `detalhe` tells lines IV and VI apart and stays
    // empty in the forecast rows, which reuse this struct.
    QString codigo, detalhe;
    int tpLancamento = 0; // 0 in tbReceitaExercAnt, which has no reversals
    int tipo = 0;         // TIPO_LAN_REC or TIPO_LANC
    Currency valor;
};

// The current lists select by `stn` and yield `codigo`, the value that movements carry; the lists
// for 2017 select by `codigo` and `versao`.
struct CodigoReceita {
    QString codigo, stn;
    int versao = 0;
};

// An empty list matches nothing, while an empty string inside it would match every text.
bool comecaCom(const QString& texto, const QStringList& prefixos)
{
    for (const QString& p : prefixos)
        if (texto.startsWith(p))
            return true;
    return false;
}

// One object serves one run: ler() appends to the members, so a second executar() would add the
// same movements again and double the amounts. Context and edition are held by reference and must
// outlive the object.
class MontagemAnexoIII {
public:
    // An invalid start month throws here, before any statement is run.
    MontagemAnexoIII(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoIII& e, const QString& inicio)
        : banco_(banco), c_(c), e_(e), meses_(mesesJanelaRCL(inicio))
    {}

    ResultadoAnexoIII executar()
    {
        ler();
        ResultadoAnexoIII r;
        r.valores.MesesJanelaRCL = meses_;
        LinhasAnexo& ls = r.linhas;
        // The derived rows are added now too, with zeros, so that the later passes can look up
        // their operands and the rows keep the table's order.
        for (const LinhaEdicaoAnexoIII& d : e_.linhas) {
            if (!e_.linhasIIIaVII && d.sequencia > 28)
                break;
            LinhaAnexo& l = ls.adicionar(d.sequencia, d.tipo, d.referencia1, d.desc1);
            for (int k = 0; k < 12; ++k)
                l.valor[std::size_t(k)] = mes(d, k);
            l.total[1] = previsao(d);
            fecharTotal(l);
        }
        // The lines made of others, in this order: each reads the ones before.
        for (const LinhaEdicaoAnexoIII& d : e_.linhas) {
            if (d.formula != FIII::Resto)
                continue;
            // Starts from the parent and takes away the rows that begin with `b`. For 11X that is
            // 11 less 1118011, 1118023, 1118014 and 1113: 1000 with parts of 400, 300, 100 and 50
            // leaves 150. The length test matters to 17X, whose prefix 17 would otherwise take
            // away the parent itself.
            LinhaAnexo& l = ls.achar(d.referencia1);
            copiar(l, ls.achar(d.a));
            for (const LinhaAnexo& irmao : ls.linhas())
                if (irmao.referencia1.startsWith(d.b) && irmao.referencia1.size() > d.a.size() &&
                    irmao.referencia1 != d.referencia1)
                    somar(l, irmao, -1);
        }
        // Line II was added with zeros and gathers rows 26 to 28. Their amounts already carry the
        // deduction's sign, hence the factor 1.
        LinhaAnexo& ii = ls.achar(QStringLiteral("II"));
        for (const LinhaEdicaoAnexoIII& d : e_.linhas)
            if (d.sequencia <= 28 && (d.formula == FIII::Deducao || d.formula == FIII::DeducaoFundeb))
                somar(ii, ls.achar(d.referencia1), 1);
        if (e_.linhasIIIaVII) {
            // Table order is required: III is row 29, V row 31 and VII row 33, and V and VII read
            // the result before them. With I = 1000, II = -150, IV = 20 and VI = 30 they become
            // 850, 830 and 800.
            for (const LinhaEdicaoAnexoIII& d : e_.linhas) {
                if (d.formula != FIII::Soma && d.formula != FIII::Diferenca)
                    continue;
                LinhaAnexo& l = ls.achar(d.referencia1);
                copiar(l, ls.achar(d.a));
                somar(l, ls.achar(d.b), d.formula == FIII::Soma ? 1 : -1);
            }
            ValoresAnexoIII& v = r.valores;
            // Index 0 is the twelve-month sum; index 1 would be the forecast.
            v.ReceitaCorrenteLiquida = ls.achar(QStringLiteral("III")).t(0);
            v.EmendasIndividuais = ls.achar(QStringLiteral("IV")).t(0);
            v.RCLAjustadaEndividamento = ls.achar(QStringLiteral("V")).t(0);
            v.EmendasBancada = ls.achar(QStringLiteral("VI")).t(0);
            v.RCLAjustadaPessoal = ls.achar(QStringLiteral("VII")).t(0);
        } else {
            // No amendment rows exist here, so both adjusted values equal the net revenue and the
            // two amendment values keep their defaults.
            ValoresAnexoIII& v = r.valores;
            v.ReceitaCorrenteLiquida = ls.achar(QStringLiteral("1")).t(0) + ii.t(0);
            v.RCLAjustadaEndividamento = v.ReceitaCorrenteLiquida;
            v.RCLAjustadaPessoal = v.ReceitaCorrenteLiquida;
        }
        r.consultas = consultas_;
        return r;
    }

private:
    // Only rows summed from movements depend on this; derived rows receive both totals through
    // copiar and somar.
    static void fecharTotal(LinhaAnexo& l)
    {
        Currency soma;
        for (int k = 0; k < 12; ++k)
            soma += l.v(k);
        l.total[0] = soma;
    }
    // Replaces the amounts only; reference, tipo and caption of the target stay.
    static void copiar(LinhaAnexo& destino, const LinhaAnexo& origem)
    {
        destino.valor = origem.valor;
        destino.total[0] = origem.total[0];
        destino.total[1] = origem.total[1];
    }
    static void somar(LinhaAnexo& destino, const LinhaAnexo& parcela, int sinal)
    {
        for (int k = 0; k < 12; ++k)
            destino.valor[std::size_t(k)] = destino.v(k) + parcela.v(k) * sinal;
        for (int k = 0; k < 2; ++k)
            destino.total[std::size_t(k)] = destino.t(k) + parcela.t(k) * sinal;
    }

    // The year starts at the third character of MMAAAA: "032021" gives "2021".
    bool doExercicio(int k) const { return meses_[std::size_t(k)].mid(2, 4) == c_.ano; }

    // The statements share one read-only snapshot, so that registry, cash, earlier months and
    // forecast belong to the same state of the data. Three statements run when the window lies
    // wholly inside or outside the exercise, four when it straddles both.
    void ler()
    {
        const db::TransactionOptions leitura = db::TransactionOptions::readOnlySnapshot();
        db::Transaction t(banco_, leitura);
        db::Query q(banco_, &t);
        q.setSql(QStringLiteral("select CODIGO, CODIGOSTN, VERSAO from TBRECEITA"));
        q.open();
        ++consultas_;
        for (; !q.eof(); q.next())
            codigos_.push_back(
                {q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), int(q.field(2).asInteger())});

        std::vector<db::Value> doAno, anteriores;
        // Each month goes to just one source. A side left empty is skipped below, since an `in ()`
        // without values is not valid SQL.
        for (int k = 0; k < 12; ++k)
            (doExercicio(k) ? doAno : anteriores).emplace_back(meses_[std::size_t(k)]);
        if (!doAno.empty()) {
            // The grouping keeps the columns that mes() tests; dropping one would merge movements
            // that must enter with opposite signs.
            q.setSql(QStringLiteral(R"(
select CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC, DETALHE_FT, sum(VALOR)
  from TBCAIXA
 where RD = 1 and OE = 1 and MMAA in (:meses)
 group by CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC, DETALHE_FT)"));
            q.bindList(QStringLiteral("meses"), doAno);
            q.open();
            ++consultas_;
            for (; !q.eof(); q.next())
                porMes_[q.field(1).asString().trimmed()].push_back(
                    {q.field(0).asString().trimmed(), q.field(4).asString().trimmed(), int(q.field(2).asInteger()),
                     int(q.field(3).asInteger()), q.field(5).asCurrency()});
        }
        if (!anteriores.empty()) {
            q.setSql(QStringLiteral(R"(
select RECEITA, MMAA, TIPO_LAN_REC, DETALHE_FT, sum(VALOR)
  from TBRECEITAEXERCANT
 where MMAA in (:meses)
 group by RECEITA, MMAA, TIPO_LAN_REC, DETALHE_FT)"));
            q.bindList(QStringLiteral("meses"), anteriores);
            q.open();
            ++consultas_;
            // This table gives no TPLANCAMENTO. The fixed 0 fills its place, and mes() does not
            // test it for these months.
            for (; !q.eof(); q.next())
                porMes_[q.field(1).asString().trimmed()].push_back(
                    {q.field(0).asString().trimmed(), q.field(3).asString().trimmed(), 0, int(q.field(2).asInteger()),
                     q.field(4).asCurrency()});
        }
        q.setSql(QStringLiteral("select CODIGO, TIPO_LANC, sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = :ano "
                                "group by CODIGO, TIPO_LANC"));
        q.bind(QStringLiteral("ano"), c_.ano);
        q.open();
        ++consultas_;
        for (; !q.eof(); q.next())
            previsto_.push_back(
                {q.field(0).asString().trimmed(), {}, 0, int(q.field(1).asInteger()), q.field(2).asCurrency()});
        t.commit();
    }

    // The codes whose STN code begins with one of the prefixes, of any version.
    const QSet<QString>& lista(const QStringList& prefixos)
    {
        const QString chave = prefixos.join(u'|');
        auto it = listas_.find(chave);
        if (it != listas_.end())
            return *it;
        QSet<QString> s;
        for (const CodigoReceita& r : codigos_)
            if (comecaCom(r.stn, prefixos))
                s.insert(r.codigo);
        return *listas_.insert(chave, s);
    }
    // The codes of the chart before 2018 (version 1) that begin with the old code.
    const QSet<QString>& listaAntiga(const LinhaEdicaoAnexoIII& d)
    {
        const QString antigo = d.codigoAntigo.isEmpty() ? d.referencia1 : d.codigoAntigo;
        // The leading "antigo|" keeps these entries apart from those of lista(), which share the
        // hash.
        const QString chave = QStringLiteral("antigo|") + antigo;
        auto it = listas_.find(chave);
        if (it != listas_.end())
            return *it;
        QSet<QString> s;
        for (const CodigoReceita& r : codigos_) {
            // The FPM row takes the three old codes whatever their VERSAO; the other rows require
            // version 1.
            if (antigo == kFpmAntigo ? comecaCom(r.codigo, kFpmAntigos) : r.versao == 1 && r.codigo.startsWith(antigo))
                s.insert(r.codigo);
        }
        return *listas_.insert(chave, s);
    }
    // The chart is chosen per month: in the 2018 edition a window starting at 032017 reads ten
    // months by the old codes and two, 012018 and 022018, by the current ones.
    const QSet<QString>& listaMensal(const LinhaEdicaoAnexoIII& d, int k)
    {
        if (e_.mesesDe2017ComCodigosAntigos && meses_[std::size_t(k)].mid(2, 4) == u"2017")
            return listaAntiga(d);
        return lista(d.mensal.isEmpty() ? QStringList{d.referencia1} : d.mensal);
    }

    std::optional<Currency> mes(const LinhaEdicaoAnexoIII& d, int k)
    {
        switch (d.formula) {
        case FIII::Receita:
        case FIII::Deducao:
        case FIII::Emenda:
        case FIII::DeducaoFundeb:
            break;
        default:
            // Derived rows start at zero; executar() fills them in its later passes.
            return Currency();
        }
        const QSet<QString>& codigos = listaMensal(d, k);
        const bool caixa = doExercicio(k);
        Currency p, n;
        // A month without movements yields an empty vector and therefore zero.
        for (const Movimento& m : porMes_.value(meses_[std::size_t(k)])) {
            if (d.formula == FIII::DeducaoFundeb) {
                // Kind 3 with TPLANCAMENTO 1 counts against the revenue and with 2 in its favour:
                // 500 and 20 give 20 - 500 = -480. In months outside the exercise the kinds above
                // 8 take the favourable side.
                if (caixa) {
                    if (m.tipo == 3 && m.tpLancamento == 2)
                        p += m.valor;
                    else if (m.tipo == 3 && m.tpLancamento == 1)
                        n += m.valor;
                } else if (!e_.deducaoFundebAnteriorNaLista || codigos.contains(m.codigo)) {
                    if (m.tipo > 8)
                        p += m.valor;
                    else if (m.tipo == 3)
                        n += m.valor;
                }
                continue;
            }
            if (!codigos.contains(m.codigo))
                continue;
            // Lines IV and VI share the prefix 171 and are told apart only by this detail.
            if (d.formula == FIII::Emenda && m.detalhe != d.a)
                continue;
            if (caixa) {
                if ((m.tpLancamento == 1 && m.tipo == 1) || (m.tpLancamento == 2 && m.tipo > 3))
                    p += m.valor;
                else if ((m.tpLancamento == 2 && m.tipo == 1) || (m.tpLancamento == 1 && m.tipo > 3))
                    n += m.valor;
            } else if (m.tipo == 1) {
                p += m.valor;
            } else if (m.tipo > 3) {
                n += m.valor;
            }
        }
        // The swap turns a net 860 into -860, which lets line II be a plain sum.
        return d.formula == FIII::Deducao ? n - p : p - n;
    }

    Currency previsao(const LinhaEdicaoAnexoIII& d)
    {
        Currency soma;
        if (d.formula == FIII::DeducaoFundeb) {
            for (const Movimento& m : previsto_)
                if (m.tipo == 3)
                    soma -= m.valor;
            return soma;
        }
        if (d.formula != FIII::Receita && d.formula != FIII::Deducao)
            return soma;
        // The first non-empty choice wins. Row 26 of 2021 reads its months by 121801 and 121802
        // but its forecast by 121801 and 121804; row 16 has no forecast list and reuses its three
        // monthly prefixes.
        const QSet<QString>& codigos = lista(!d.previsao.isEmpty() ? d.previsao
                                             : d.mensal.isEmpty()  ? QStringList{d.referencia1}
                                                                   : d.mensal);
        for (const Movimento& m : previsto_) {
            if (!codigos.contains(m.codigo))
                continue;
            if (m.tipo == 1)
                soma += m.valor;
            else if (m.tipo > 3)
                soma -= m.valor;
        }
        return d.formula == FIII::Deducao ? -soma : soma;
    }

    db::Database& banco_;
    const ContextoAnexo& c_;
    const EdicaoAnexoIII& e_;
    std::array<QString, 12> meses_;
    std::vector<CodigoReceita> codigos_;
    // Keyed by the trimmed MMAA column, which must equal the texts in `meses_` for a month to be
    // found.
    QHash<QString, std::vector<Movimento>> porMes_;
    std::vector<Movimento> previsto_;
    QHash<QString, QSet<QString>> listas_;
    int consultas_ = 0;
};

} // namespace

// The four tables are built on the first call, whichever edition is asked for, and live until the
// program ends, which is why MontagemAnexoIII may keep a reference to one.
const EdicaoAnexoIII& edicaoAnexoIII(EdicaoRREO e)
{
    static const EdicaoAnexoIII e2018 = montarAnexoIII2018();
    static const EdicaoAnexoIII e2019 = montarAnexoIII2019();
    static const EdicaoAnexoIII e2020 = [] {
        EdicaoAnexoIII x = montarAnexoIII2021();
        x.edicao = EdicaoRREO::E2020;
        return x;
    }();
    static const EdicaoAnexoIII e2021 = montarAnexoIII2021();
    return porEdicao(e, e2018, e2019, e2020, e2021);
}

// "032020" gives the keys 032020 to 022021. As text they do not sort by date, so the order of the
// array is what carries the sequence of months.
std::array<QString, 12> mesesJanelaRCL(const QString& inicio)
{
    std::optional<Competencia> c = Competencia::deMMAAAA(inicio.trimmed());
    if (!c)
        throw ErroAnexo(kMsgInicioJanelaInvalido);
    std::array<QString, 12> meses;
    for (QString& m : meses) {
        m = c->mmaaaa();
        c = c->seguinte();
    }
    return meses;
}

ResultadoAnexoIII montarAnexoIII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, const QString& inicio)
{
    return MontagemAnexoIII(banco, c, edicaoAnexoIII(e), inicio).executar();
}

// Storing comes last: when reading or assembling throws, gravarAnexo is not reached.
ResultadoAnexoIII GerarAnexoIII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, const QString& inicio,
                                int relatorio)
{
    ResultadoAnexoIII r = montarAnexoIII(banco, c, e, inicio);
    gravarAnexo(banco, relatorio, c.cpf, r.linhas);
    return r;
}

} // namespace tavrin
