/*
 * Builds the eight rows of the restos a pagar table and the totals per power that go back with
 * them. One object makes a run: ler loads restos, cancellations, liquidations and payments into
 * memory, bloco selects a block's amounts by the key (NEMP, ANO), and fechar derives the balances.
 * Rows 01.01, 01.02 and 01.06 come from bloco and the totals 01.00 and 01.07 are added from them,
 * so the order in executar matters. The editions differ by flags that bloco reads. GerarAnexoVII
 * also stores the rows.
 */
#include "fiscal/anexos/AnexoVII_RestosPagar.h"

#include "db/Query.h"

#include <set>

namespace tavrin {

namespace {

// The restos rows with the power of their organ. An organ with no PODER is
// not the legislative one; an organ missing from the registry is none.
const QString kSqlRestos = QStringLiteral(R"(
select r.NEMP, r.ANO, r.MMAA, r.NDESP, o.CODIGO, o.PODER, r.VALOR_RP_P, r.VALOR_RP_NP
  from TBRESTOSAPG r
  left join TBORGAO o on o.CODIGO = r.ORGAO)");

// Every cancellation with the power of the organ recorded on it.
const QString kSqlCancelamentos = QStringLiteral(R"(
select c.NEMP, c.ANO, c.LIQUIDADO, c.MMAA, o.CODIGO, o.PODER, sum(c.VALOR)
  from TBCANCEL_RESTOS c
  left join TBORGAO o on o.CODIGO = c.ORGAO
 group by c.NEMP, c.ANO, c.LIQUIDADO, c.MMAA, o.CODIGO, o.PODER)");

// EMPENHO and ANO form the same key as NEMP and ANO of the restos, which is how bloco matches the
// two. The month limit sits in the statement here and in the payments; the restos and
// cancellations come whole, because bloco applies their limit differently by edition.
const QString kSqlLiquidacoes = QStringLiteral(R"(
select EMPENHO, ANO, sum(VALOR)
  from TBLIQUIDACAO_RP
 where MMAA <= :fim
 group by EMPENHO, ANO)");

// Payments of restos (RD 2, OE 2) and their reversals (TPLANCAMENTO 2).
const QString kSqlPagamentos = QStringLiteral(R"(
select NEMP_RP, ANO_RP, TPLANCAMENTO, sum(VL_PG_RPP), sum(VL_PG_RPNP)
  from TBCAIXA
 where RD = 2 and OE = 2 and TPLANCAMENTO in (1, 2) and NEMP_RP is not null and MMAA <= :fim
 group by NEMP_RP, ANO_RP, TPLANCAMENTO)");

// Nenhum matches no block, since the blocks ask for Executivo or Legislativo. Its restos still
// enter the key sets that ignore the power.
enum class Poder { Nenhum, Executivo, Legislativo };

// Expects PODER in the column right after CODIGO. A null CODIGO means the left join found no
// organ.
Poder poder(const db::Query& q, int codigo)
{
    if (q.field(codigo).isNull())
        return Poder::Nenhum;
    return q.field(codigo + 1).asString().trimmed() == u"1" ? Poder::Legislativo : Poder::Executivo;
}

using Chave = std::pair<std::int64_t, QString>; // NEMP, ANO

// One row of TBRESTOSAPG. Several rows may share a key, so amounts looked up by key are summed
// over sets of keys and not over these rows.
struct Resto {
    Chave chave;
    QString mmaa;
    // Modality 91, read from characters 3 and 4 of NDESP: "31911300" gives "91".
    bool intra = false;
    Poder poder = Poder::Nenhum;
    Currency processado, naoProcessado;
};

struct Cancelamento {
    Chave chave;
    // True cancels a processed amount (column d), false a not processed one (column j).
    bool liquidado = false;
    QString mmaa;
    // Power of the organ recorded on the cancellation, which may differ from that of the resto it
    // cancels; the edition decides which of the two counts.
    Poder poder = Poder::Nenhum;
    Currency valor;
};

struct Pagamento {
    Currency processado, naoProcessado; // entries less reversals
};

// The three blocks: the legislative (every modality), the executive
// outside modality 91 and the executive's modality 91.
struct Bloco {
    QString referencia;
    Poder poder;
    enum { Todos, ForaIntra, SoIntra } elemento;

    bool elementoAceita(bool intra) const { return elemento == Todos || (elemento == SoIntra) == intra; }
    bool aceita(const Resto& r) const { return r.poder == poder && elementoAceita(r.intra); }
};

// VALOR01..VALOR12 of a row from its nine selected amounts.
void fechar(LinhaAnexo& l, const std::array<Currency, 12>& v)
{
    // Positions 4, 10 and 11 of the input are overwritten, so callers may leave them at anything.
    // With 100 and 50 inscribed, 30 cancelled and 70 paid, the processed balance is 150 - 100 =
    // 50. The liquidated amount, position 7, enters no balance.
    std::array<Currency, 12> x = v;
    x[4] = x[0] + x[1] - (x[2] + x[3]);
    x[10] = x[5] + x[6] - (x[8] + x[9]);
    x[11] = x[4] + x[10];
    for (std::size_t k = 0; k < 12; ++k)
        l.valor[k] = x[k];
}

std::array<Currency, 12> valoresDe(const LinhaAnexo& l)
{
    std::array<Currency, 12> v{};
    for (int k = 0; k < 12; ++k)
        v[std::size_t(k)] = l.v(k);
    return v;
}

// Reads the balances as stored, so the row must have gone through fechar first. Cancelled comes
// before paid in the processed half (2, 3) but after it in the not processed half (9, 8).
RestosPagarPoder dePoder(const LinhaAnexo& l)
{
    RestosPagarPoder p;
    p.ProcessadosInscritos = l.v(0) + l.v(1);
    p.ProcessadosCancelados = l.v(2);
    p.ProcessadosPagos = l.v(3);
    p.ProcessadosSaldo = l.v(4);
    p.NaoProcessadosInscritos = l.v(5) + l.v(6);
    p.NaoProcessadosCancelados = l.v(9);
    p.NaoProcessadosPagos = l.v(8);
    p.NaoProcessadosSaldo = l.v(10);
    return p;
}

void somarPoder(RestosPagarPoder& a, const RestosPagarPoder& b)
{
    a.ProcessadosInscritos += b.ProcessadosInscritos;
    a.ProcessadosCancelados += b.ProcessadosCancelados;
    a.ProcessadosPagos += b.ProcessadosPagos;
    a.ProcessadosSaldo += b.ProcessadosSaldo;
    a.NaoProcessadosInscritos += b.NaoProcessadosInscritos;
    a.NaoProcessadosCancelados += b.NaoProcessadosCancelados;
    a.NaoProcessadosPagos += b.NaoProcessadosPagos;
    a.NaoProcessadosSaldo += b.NaoProcessadosSaldo;
}

class MontagemAnexoVII {
public:
    MontagemAnexoVII(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoVII& e) : banco_(banco), e_(e)
    {
        // For 2021 these are "2019" and "2020": restos of "2019" or earlier go to the first
        // inscribed column, those of "2020" to the second. They are kept as text because ANO is
        // compared as text.
        const int ano = c.ano.toInt();
        y2_ = QString::number(ano - 2);
        y1_ = QString::number(ano - 1);
        bm_ = c.parametros.texto(QStringLiteral("BM_FIM"));
        an_ = c.parametros.texto(QStringLiteral("AN_FIM"));
    }

    ResultadoAnexoVII executar()
    {
        ler();
        ResultadoAnexoVII r;
        LinhasAnexo& ls = r.linhas;
        const char* linhas[][2] = {{"01.00", "RESTOS A PAGAR (EXCETO INTRA-ORÇAMENTÁRIOS)(I)"},
                                   {"01.01", "     PODER EXECUTIVO"},
                                   {"01.02", "     PODER LEGISLATIVO"},
                                   {"01.03", "     PODER JUDICIÁRIO"},
                                   {"01.04", "     MINISTÉRIO PÚBLICO"},
                                   {"01.05", "     DEFENSORIA PÚBLICO"},
                                   {"01.06", "RESTOS A PAGAR (INTRA-ORÇAMENTÁRIOS)(II)"},
                                   {"01.07", "TOTAL (III) = (I+II)"}};
        int seq = 0;
        // Every row is created in its printed order and filled with zeros before any amount is
        // computed, so the blocks below can be found by reference in whatever order they are
        // needed. Rows 01.03 to 01.05 receive nothing later and stay at zero.
        for (const auto& l : linhas) {
            LinhaAnexo& x =
                ls.adicionar(++seq, QStringLiteral("0001"), QString::fromUtf8(l[0]), QString::fromUtf8(l[1]));
            fechar(x, {});
        }
        const Bloco legislativo{QStringLiteral("01.02"), Poder::Legislativo, Bloco::Todos};
        const Bloco executivo{QStringLiteral("01.01"), Poder::Executivo, Bloco::ForaIntra};
        const Bloco intra{QStringLiteral("01.06"), Poder::Executivo, Bloco::SoIntra};

        fechar(ls.achar(legislativo.referencia), bloco(legislativo));
        fechar(ls.achar(executivo.referencia), bloco(executivo));
        // Needs 01.01 and 01.02 already closed, as the last sum needs 01.00 and 01.06.
        somarLinhas(ls.achar(QStringLiteral("01.00")), ls.achar(QStringLiteral("01.01")),
                    ls.achar(QStringLiteral("01.02")));
        fechar(ls.achar(intra.referencia), bloco(intra));
        somarLinhas(ls.achar(QStringLiteral("01.07")), ls.achar(QStringLiteral("01.00")),
                    ls.achar(QStringLiteral("01.06")));

        r.valores.Legislativo = dePoder(ls.achar(QStringLiteral("01.02")));
        r.valores.Executivo = dePoder(ls.achar(QStringLiteral("01.01")));
        // The executive is split over two rows by modality, so its figure for the caller joins
        // 01.01 and 01.06.
        somarPoder(r.valores.Executivo, dePoder(ls.achar(QStringLiteral("01.06"))));
        r.consultas = consultas_;
        return r;
    }

private:
    // Adds column by column and lets fechar derive the balances again from the sums, so a total
    // row obeys the same arithmetic as the rows it adds.
    static void somarLinhas(LinhaAnexo& destino, const LinhaAnexo& a, const LinhaAnexo& b)
    {
        std::array<Currency, 12> v = valoresDe(a);
        const std::array<Currency, 12> w = valoresDe(b);
        for (std::size_t k = 0; k < 12; ++k)
            v[k] += w[k];
        fechar(destino, v);
    }

    void ler()
    {
        // One snapshot covers the four statements, so a payment or cancellation committed by
        // someone else between them cannot appear in one list and be absent from another.
        db::Transaction t(banco_, db::TransactionOptions::readOnlySnapshot());
        db::Query q(banco_, &t);
        q.setSql(kSqlRestos);
        q.open();
        ++consultas_;
        for (; !q.eof(); q.next()) {
            Resto r;
            // ANO is trimmed in all four reads; padding left in one of them would make equal keys
            // differ and drop the amounts silently.
            r.chave = {q.field(0).asInteger(), q.field(1).asString().trimmed()};
            r.mmaa = q.field(2).asString().trimmed();
            r.intra = q.field(3).asString().mid(2, 2) == u"91";
            r.poder = poder(q, 4);
            r.processado = q.field(6).asCurrency();
            r.naoProcessado = q.field(7).asCurrency();
            restos_.push_back(r);
        }
        q.setSql(kSqlCancelamentos);
        q.open();
        ++consultas_;
        for (; !q.eof(); q.next())
            cancelamentos_.push_back({{q.field(0).asInteger(), q.field(1).asString().trimmed()},
                                      q.field(2).asString().trimmed() == u"S",
                                      q.field(3).asString().trimmed(),
                                      poder(q, 4),
                                      q.field(6).asCurrency()});
        q.setSql(kSqlLiquidacoes);
        q.bind(QStringLiteral("fim"), an_);
        q.open();
        ++consultas_;
        for (; !q.eof(); q.next())
            liquidacoes_[{q.field(0).asInteger(), q.field(1).asString().trimmed()}] += q.field(2).asCurrency();
        q.setSql(kSqlPagamentos);
        q.bind(QStringLiteral("fim"), an_);
        q.open();
        ++consultas_;
        for (; !q.eof(); q.next()) {
            // A key can come back twice, once per TPLANCAMENTO, and operator[] starts it at zero.
            // Entries of 500 and reversals of 120 leave 380.
            Pagamento& p = pagamentos_[{q.field(0).asInteger(), q.field(1).asString().trimmed()}];
            const int sinal = q.field(2).asInt() == 2 ? -1 : 1;
            p.processado += q.field(3).asCurrency() * sinal;
            p.naoProcessado += q.field(4).asCurrency() * sinal;
        }
        t.commit();
    }

    // VALOR01..VALOR12 of a block, the derived columns still to compute.
    std::array<Currency, 12> bloco(const Bloco& b) const
    {
        std::array<Currency, 12> v{};
        const bool linhaII = b.elemento == Bloco::SoIntra;
        // Inscribed: processed (a, b) and not processed (f, g).
        Currency anteriores, ultimo;
        // Row by row, only positive amounts count as inscribed. An ANO later than the previous
        // year falls in neither column.
        for (const Resto& r : restos_) {
            if (!b.aceita(r))
                continue;
            if (r.naoProcessado > Currency()) {
                if (r.chave.second <= y2_)
                    v[5] += r.naoProcessado;
                else if (r.chave.second == y1_)
                    v[6] += r.naoProcessado;
            }
            if (!e_.inscritosPelaSomaPositiva && r.processado > Currency()) {
                if (r.chave.second <= y2_)
                    v[0] += r.processado;
                else if (r.chave.second == y1_)
                    v[1] += r.processado;
            }
        }
        // Here negative rows reduce the sum before the sign is tested: 100 and -30 of the same
        // period give 70, where the row by row rule gives 100. A sum of zero or less is shown as
        // zero.
        if (e_.inscritosPelaSomaPositiva) {
            for (const Resto& r : restos_) {
                if (!b.aceita(r))
                    continue;
                if (r.chave.second <= y2_)
                    anteriores += r.processado;
                else if (r.chave.second == y1_)
                    ultimo += r.processado;
            }
            v[0] = anteriores > Currency() ? anteriores : Currency();
            v[1] = ultimo > Currency() ? ultimo : Currency();
        }

        // The keys the columns select by.
        std::set<Chave> processados, naoProcessados, processadosDoElemento, naoProcessadosDoElemento;
        for (const Resto& r : restos_) {
            if (!b.elementoAceita(r.intra))
                continue;
            if (r.processado > Currency())
                processadosDoElemento.insert(r.chave);
            if (r.naoProcessado > Currency())
                naoProcessadosDoElemento.insert(r.chave);
            if (r.poder != b.poder)
                continue;
            if (r.processado > Currency())
                processados.insert(r.chave);
            if (r.naoProcessado > Currency())
                naoProcessados.insert(r.chave);
        }
        // Keys whose processed total is positive: every month, or only the
        // restos rows up to BM_FIM.
        auto agrupadas = [&](bool ateBimestre) {
            std::map<Chave, Currency> soma;
            for (const Resto& r : restos_)
                if (b.aceita(r) && (!ateBimestre || r.mmaa <= bm_))
                    soma[r.chave] += r.processado;
            std::set<Chave> s;
            for (const auto& [k, total] : soma)
                if (total > Currency())
                    s.insert(k);
            return s;
        };

        // Cancelled: processed (d) and not processed (j).
        const bool intraPeloResto = linhaII && e_.canceladosIntraPeloMesDoResto;
        const std::set<Chave> intraAteBimestre = intraPeloResto ? agrupadas(true) : std::set<Chave>{};
        for (const Cancelamento& x : cancelamentos_) {
            if (x.liquidado) {
                if (intraPeloResto) {
                    if (intraAteBimestre.count(x.chave))
                        v[2] += x.valor;
                } else if (x.mmaa <= bm_) {
                    const bool conta = e_.poderDoCancelamentoPeloResto
                                           ? processados.count(x.chave) > 0
                                           : x.poder == b.poder && processadosDoElemento.count(x.chave) > 0;
                    if (conta)
                        v[2] += x.valor;
                }
            } else if (x.mmaa <= bm_) {
                // Row 01.06 takes the power from the cancellation in every edition; the flag
                // changes only the other two blocks.
                const bool peloCancelamento = linhaII || !e_.poderDoCancelamentoPeloResto;
                const bool conta = peloCancelamento ? x.poder == b.poder && naoProcessadosDoElemento.count(x.chave) > 0
                                                    : naoProcessados.count(x.chave) > 0;
                if (conta)
                    v[9] += x.valor;
            }
        }

        // Liquidated (h), the not processed only.
        for (const Chave& k : naoProcessados) {
            const auto it = liquidacoes_.find(k);
            if (it != liquidacoes_.end())
                v[7] += it->second;
        }

        // Paid, net of reversals: processed (c) and not processed (i).
        const std::set<Chave> pagosProcessados = e_.pagosPorChaveAgrupada ? agrupadas(false) : processados;
        for (const Chave& k : pagosProcessados) {
            const auto it = pagamentos_.find(k);
            if (it != pagamentos_.end())
                v[3] += it->second.processado;
        }
        for (const Chave& k : naoProcessados) {
            const auto it = pagamentos_.find(k);
            if (it != pagamentos_.end())
                v[8] += it->second.naoProcessado;
        }
        return v;
    }

    db::Database& banco_;
    // Held by reference: the edition must outlive this object, which the static tables of
    // edicaoAnexoVII do.
    const EdicaoAnexoVII& e_;
    QString y2_, y1_, bm_, an_;
    std::vector<Resto> restos_;
    std::vector<Cancelamento> cancelamentos_;
    std::map<Chave, Currency> liquidacoes_;
    std::map<Chave, Pagamento> pagamentos_;
    int consultas_ = 0;
};

// Sets the four flags explicitly, so this table does not depend on the defaults of the struct.
// 2019 and 2020 copy it and change only the edition.
EdicaoAnexoVII montarAnexoVII2018()
{
    EdicaoAnexoVII e;
    e.edicao = EdicaoRREO::E2018;
    e.inscritosPelaSomaPositiva = false;
    e.poderDoCancelamentoPeloResto = false;
    e.pagosPorChaveAgrupada = false;
    e.canceladosIntraPeloMesDoResto = false;
    return e;
}

} // namespace

const EdicaoAnexoVII& edicaoAnexoVII(EdicaoRREO e)
{
    static const EdicaoAnexoVII e2018 = montarAnexoVII2018();
    static const EdicaoAnexoVII e2019 = [] {
        EdicaoAnexoVII x = montarAnexoVII2018();
        x.edicao = EdicaoRREO::E2019;
        return x;
    }();
    static const EdicaoAnexoVII e2020 = [] {
        EdicaoAnexoVII x = montarAnexoVII2018();
        x.edicao = EdicaoRREO::E2020;
        return x;
    }();
    // Takes the struct's defaults as they are, so changing the default of one of the four flags
    // alters 2021 and no earlier edition.
    static const EdicaoAnexoVII e2021;
    return porEdicao(e, e2018, e2019, e2020, e2021);
}

ResultadoAnexoVII montarAnexoVII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    return MontagemAnexoVII(banco, c, edicaoAnexoVII(e)).executar();
}

ResultadoAnexoVII GerarAnexoVII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, int relatorio)
{
    // The rows are complete before gravarAnexo is called, so an exception while reading or
    // computing leaves the stored rows untouched.
    ResultadoAnexoVII r = montarAnexoVII(banco, c, e);
    gravarAnexo(banco, relatorio, c.cpf, r.linhas);
    return r;
}

} // namespace tavrin
