/*
 * Computes the personnel expense statement and the data for its path back to the legal limit. An
 * edition is a table of computations chosen by exercise; calcularDespesaPessoal turns it into
 * filters, obtains twelve monthly values for each and adds them up by part into gross, deducted
 * and net expense. The path works on the fields of ValoresRGF: gravarTrajetoria stores up to three
 * periods with their percentages, and trajetoriaDespesaPessoal lays them out in nine cells or
 * falls back to the computed share. periodosTrajetoria names the periods in the order
 * gravarTrajetoria expects the typed texts.
 */
#include "fiscal/emissao/DemonstrativoDespesaPessoal.h"

#include "fiscal/emissao/ValoresRGF.h"

#include <algorithm>

namespace tavrin {

namespace {

using P = ParteDespesaPessoal;

// These labels are shared by both editions, so a change to one alters both statements; wording
// used by a single edition is written directly in its table.
const QString kAtivo = QStringLiteral("Pessoal Ativo");
const QString kVencimentos = QStringLiteral("Vencimentos, Vantagens e Outras Despesas Variárveis");
const QString kPatronais = QStringLiteral("Obrigações Patronais");
const QString kInativo = QStringLiteral("Pessoal Inativo e Pensionista");
const QString kAposentadorias = QStringLiteral("Aposentadorias, Reserva e Reformas");
const QString kPensoes = QStringLiteral("Pensões");
const QString kOutras = QStringLiteral("Outras desp. pessoal cont. tercei. ou cont. forma indireta");
const QString kArtigo18 = QStringLiteral("(§ 1º, art. 18-LRF)");
const QString kIndenizacoes = QStringLiteral("Indenizações por Demissão e Incentivos a Demissão Voluntária");
const QString kDecisaoJudicial = QStringLiteral("Decorrente de Decissão Judicial de período anterior ao da apuração");
const QString kExerciciosAnteriores =
    QStringLiteral("Despesas de Exercícios Anteriores de período anterior ao da apuração");
const QString kInativosVinculados = QStringLiteral("Inativos e Pensionistas com Recursos Vinculados");

// The order of the rows is the order of the results. Detalhe rows break down a gross row, as '07'
// and '13' do for Pessoal Ativo, and stay out of the totals, or the same expense would count
// twice. The element lists are quoted SQL text and are passed on as written.
EdicaoDespesaPessoal montarDespesaPessoal2018()
{
    return {QStringLiteral("TQr_Rel_DespesaComPessoal"),
            {
                {kAtivo,
                 QStringLiteral(" '04' , '06' , '07' , '08' , '11' , '12', '13', '16', '17', '67', '96'  "),
                 kCondicaoPessoalC1,
                 kCondicaoPessoalR,
                 false,
                 P::Bruta,
                 {}},
                {kVencimentos,
                 QStringLiteral(" '04' , '11' , '12' , '16' , '17' , '41', '67', '96' "),
                 kCondicaoPessoalC2,
                 kCondicaoPessoalR,
                 false,
                 P::Detalhe,
                 {}},
                {kPatronais, QStringLiteral(" '07' , '13' "), kCondicaoPessoalC3, {}, false, P::Detalhe, {}},
                {QStringLiteral("Beneficios Previdenciários"),
                 QStringLiteral(" '06' , '08' "),
                 kCondicaoPessoalC4,
                 {},
                 false,
                 P::Detalhe,
                 {}},
                {kInativo, QStringLiteral(" '01' , '03' , '05' "), kCondicaoPessoalC5, {}, false, P::Bruta, {}},
                {kAposentadorias, QStringLiteral(" '01' "), kCondicaoPessoalC6, {}, false, P::Detalhe, {}},
                {kPensoes, QStringLiteral(" '03' "), kCondicaoPessoalC7, {}, false, P::Detalhe, {}},
                {QStringLiteral("Outros Beneficios Previdenciários"),
                 QStringLiteral(" '05' "),
                 {},
                 {},
                 false,
                 P::Detalhe,
                 {}},
                {kOutras, QStringLiteral(" '34' "), {}, {}, false, P::Bruta, kArtigo18},
                {kIndenizacoes, QStringLiteral(" '94' "), {}, {}, false, P::NaoComputada, {}},
                {kDecisaoJudicial, QStringLiteral(" '91' "), kCondicaoPessoalP, {}, false, P::NaoComputada, {}},
                {kExerciciosAnteriores, QStringLiteral(" '92' "), kCondicaoPessoalP, {}, false, P::NaoComputada, {}},
                {kInativosVinculados, QStringLiteral(" '01' , '03' , '05' "), {}, {}, true, P::NaoComputada, {}},
            }};
}

// Unlike the 2018 table, this one has no rows for social security benefits and adds a gross row
// for expense not executed through the budget. Element '94' is listed both under Pessoal Ativo and
// in the deducted indemnities row. There are 12 rows here against 13, so a position does not mean
// the same row in both editions.
EdicaoDespesaPessoal montar2021()
{
    return {
        QStringLiteral("TQr_Rel_DespesaComPessoal_11ED"),
        {
            {kAtivo,
             QStringLiteral(" '04' , '07' , '10' , '11' , '12' , '13' , '14' , '15' , '16', '17', '94', '96'  "),
             kCondicaoPessoalD1,
             kCondicaoPessoalR,
             false,
             P::Bruta,
             {}},
            {kVencimentos,
             QStringLiteral(" '04' , '10' , '11' , '12' , '14' , '15' , '16' , '17' , '94' , '96' "),
             kCondicaoPessoalD2,
             kCondicaoPessoalR,
             false,
             P::Detalhe,
             {}},
            {kPatronais, QStringLiteral(" '07' , '13' "), kCondicaoPessoalC3, {}, false, P::Detalhe, {}},
            {kInativo, QStringLiteral(" '01' , '03' "), kCondicaoPessoalC5, {}, false, P::Bruta, {}},
            {kAposentadorias, QStringLiteral(" '01' "), kCondicaoPessoalC6, {}, false, P::Detalhe, {}},
            {kPensoes, QStringLiteral(" '03' "), kCondicaoPessoalC7, {}, false, P::Detalhe, {}},
            {kOutras, QStringLiteral(" '34' "), kCondicaoPessoalD7, {}, false, P::Bruta, kArtigo18},
            {QStringLiteral("Despesa com Pessoal não Executada Orçamentariamente"),
             QStringLiteral(" '00' "),
             {},
             {},
             false,
             P::Bruta,
             {}},
            {kIndenizacoes, QStringLiteral(" '94' "), {}, {}, false, P::NaoComputada, {}},
            {kDecisaoJudicial, QStringLiteral(" '91' "), kCondicaoPessoalP, {}, false, P::NaoComputada, {}},
            {kExerciciosAnteriores, QStringLiteral(" '92' "), kCondicaoPessoalP, {}, false, P::NaoComputada, {}},
            {kInativosVinculados, QStringLiteral(" '01' , '03' "), kCondicaoPessoalD12, {}, true, P::NaoComputada, {}},
        }};
}

// Adds b to a month by month and in the total, or subtracts it when sinal is zero or negative; a
// is changed in place.
void somar(LinhaDespesaPessoal& a, const LinhaDespesaPessoal& b, int sinal = 1)
{
    for (std::size_t k = 0; k < 12; ++k)
        a.meses[k] += sinal > 0 ? b.meses[k] : -b.meses[k];
    a.total += sinal > 0 ? b.total : -b.total;
}

QString percentual(Currency c)
{
    return c.format(u"#,##0.00");
}

// A four-month period: its year and number 1..3.
struct Quadrimestre {
    int ano = 0, numero = 1;

    // Takes the competência as MMAAAA: "052020" gives month 5 and so period 2 of 2020. Months 1 to
    // 4 fall in period 1, 5 to 8 in period 2, later ones in period 3.
    static Quadrimestre daCompetencia(const QString& competencia)
    {
        const int mes = competencia.left(2).toInt();
        return {competencia.mid(2, 4).toInt(), mes <= 4 ? 1 : mes <= 8 ? 2 : 3};
    }
    // Stepping back from period 1 crosses the year: 1 of 2020 becomes 3 of 2019, while 3 of 2020
    // becomes 2 of 2020.
    Quadrimestre anterior() const { return numero == 1 ? Quadrimestre{ano - 1, 3} : Quadrimestre{ano, numero - 1}; }
    QString legenda() const { return QStringLiteral("%1º Quadrimestre").arg(numero); }
    QString exercicio() const { return QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')); }
};

} // namespace

const EdicaoDespesaPessoal& edicaoDespesaPessoal2018()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const EdicaoDespesaPessoal e = montarDespesaPessoal2018();
    return e;
}

const EdicaoDespesaPessoal& edicaoDespesaPessoal2021()
{
    static const EdicaoDespesaPessoal e = montar2021();
    return e;
}

const EdicaoDespesaPessoal& edicaoDespesaPessoal(const QString& exercicio)
{
    // Compared as text, which is right for four-digit years: "2020" still takes the 2018 edition,
    // "2021" the newer one.
    return exercicio > QStringLiteral("2020") ? edicaoDespesaPessoal2021() : edicaoDespesaPessoal2018();
}

DemonstrativoDespesaPessoal calcularDespesaPessoal(db::Database& banco, const EdicaoDespesaPessoal& edicao,
                                                   const EscopoDespesaPessoal& escopo, bool SemExercicioAnterior,
                                                   const std::array<QString, 12>& meses, CalculoDespesaPessoal calculo)
{
    DemonstrativoDespesaPessoal d;
    // Feeds only the query count in d.consultas. The window method counts 3 or 4 queries in all,
    // the monthly method 12 times 2 or 3, that is 24 or 36.
    const int porTabela = SemExercicioAnterior ? 2 : 3;
    // Filters are in the order of edicao.computos, and the index is all that links a result to its
    // row, so nothing may be skipped or sorted here.
    std::vector<ComputoJanelaPessoal> filtros;
    for (const ComputoDespesaPessoal& c : edicao.computos)
        filtros.push_back({c.Elementos, c.FontesVinculadas, c.CondicaoEmpenho, c.CondicaoExercicioAnterior});
    // The window: every computation in one pass over each table; month by
    // month: every computation in one pass over each month's rows.
    std::vector<std::array<Currency, 12>> meses12(filtros.size());
    if (calculo == CalculoDespesaPessoal::Janela) {
        meses12 = CalcularDespesaPessoalJanelas(banco, escopo, SemExercicioAnterior, meses, filtros);
        d.consultas += porTabela + 1;
    } else {
        for (std::size_t k = 0; k < 12; ++k) {
            // A call returns one value per filter for a single month, so the results are turned
            // round into rows by computation.
            const std::vector<Currency> mes =
                CalcularDespesaPessoalMes(banco, escopo, SemExercicioAnterior, meses[k], filtros);
            for (std::size_t i = 0; i < mes.size(); ++i)
                meses12[i][k] = mes[i];
            d.consultas += porTabela;
        }
    }
    for (std::size_t i = 0; i < edicao.computos.size(); ++i) {
        const ComputoDespesaPessoal& c = edicao.computos[i];
        LinhaDespesaPessoal l;
        l.meses = meses12[i];
        for (const Currency& v : l.meses)
            l.total += v;
        // Detalhe rows match neither branch, so they reach no total, but they are still appended
        // below; d.computos thus keeps the same positions as edicao.computos.
        if (c.parte == ParteDespesaPessoal::Bruta)
            somar(d.bruta, l);
        else if (c.parte == ParteDespesaPessoal::NaoComputada)
            somar(d.naoComputada, l);
        d.computos.push_back(l);
    }
    // Net is gross less the deducted part, in the twelve months as well as the total: 100,000
    // gross with 8,000 deducted leaves 92,000.
    d.liquida = d.bruta;
    somar(d.liquida, d.naoComputada, -1);
    return d;
}

QString quadrimestreDoMes(int mes)
{
    return QStringLiteral("%1º Quadrimestre").arg(mes <= 4 ? 1 : mes <= 8 ? 2 : 3);
}

// Stored percentages take precedence; the computed share is used only when all three are zero. A
// zero percentage counts as not given and leaves its group of three cells empty.
TrajetoriaDespesaPessoal trajetoriaDespesaPessoal(const ValoresRGF& v, const QString& competencia,
                                                  const LimitesDespesaPessoal& limites, Currency rclAjustada)
{
    TrajetoriaDespesaPessoal t;
    t.exercicio = {v.TrajetoriaExercicio, v.TrajetoriaExercicioP1, v.TrajetoriaExercicioP2};
    t.quadrimestre = {v.TrajetoriaQuadrimestre, v.TrajetoriaQuadrimestreP1, v.TrajetoriaQuadrimestreP2};
    const Currency L = limites.percentualMaximo;
    const Currency B = v.TrajetoriaPercentualInicio, F = v.TrajetoriaPercentualP1, I = v.TrajetoriaPercentualP2;
    if (!B.isZero() || !F.isZero() || !I.isZero()) {
        // The excess is spread over three equal steps. With a limit of 54 and a starting share of
        // 60 the step is 2.
        const Currency redutor = (B - L) / 3;
        if (!B.isZero()) {
            // First group: the limit, the share and the excess, here 54, 60 and 6.
            t.celulas[0] = percentual(L);
            t.celulas[1] = percentual(B);
            t.celulas[2] = percentual(B - L);
        }
        if (!F.isZero()) {
            // Second group: the step, the share expected after one step, and the share reached.
            // Continuing the example with 57 reached, that is 2, 58 and 57.
            t.celulas[3] = percentual(redutor);
            t.celulas[4] = percentual(B - redutor);
            t.celulas[5] = percentual(F);
        }
        if (!I.isZero()) {
            // Third group: the excess left from the second period, the limit as the target, and
            // the share reached. With 57 and then 53, that is 3, 54 and 53.
            t.celulas[6] = percentual(F - L);
            t.celulas[7] = percentual(L);
            t.celulas[8] = percentual(I);
        }
        return t;
    }
    // Without a base no share can pass the limit.
    const Currency D = limites.percentualDespesa;
    // A share exactly at the limit is not an excess, so the table is hidden for it too.
    if (rclAjustada.isZero() || D <= L) {
        t.visivel = false;
        return t;
    }
    // The stored period names are replaced by the current period, as no stored percentage backs
    // them. Only the first group is filled: a limit of 54 and a share of 56 give 54, 56 and 2.
    t.exercicio = {competencia.mid(2, 4), {}, {}};
    t.quadrimestre = {quadrimestreDoMes(competencia.left(2).toInt()), {}, {}};
    t.celulas[0] = percentual(L);
    t.celulas[1] = percentual(D);
    t.celulas[2] = percentual(D - L);
    return t;
}

// Lists the current period and the two before it, newest first: "052020" gives period 2 of 2020, 1
// of 2020 and 3 of 2019.
std::array<QString, 3> periodosTrajetoria(const QString& competencia)
{
    std::array<QString, 3> r;
    Quadrimestre q = Quadrimestre::daCompetencia(competencia);
    for (QString& t : r) {
        t = q.legenda() + QStringLiteral(" de ") + q.exercicio();
        q = q.anterior();
    }
    return r;
}

// escolha tells how many periods before the current one the excess began. With 2 and "092020",
// textos[0] belongs to period 3 of 2020 and is stored in the last block, textos[1] to period 2,
// and textos[2] to period 1, the starting block.
void gravarTrajetoria(ValoresRGF& v, const QString& competencia, int escolha, const std::array<QString, 3>& textos)
{
    // Text that cannot be read as an amount becomes zero, which trajetoriaDespesaPessoal treats as
    // not given.
    const auto ler = [&](int i) { return Currency::parse(textos[std::size_t(i)].trimmed()).value_or(Currency()); };
    // Keeps the indexes below within the three entries of the arrays.
    escolha = std::clamp(escolha, 0, 2);
    // The edits run back from the current period; the blocks run forward
    // from the period the excess began in.
    std::array<Currency, 3> percentuais{};
    std::array<Quadrimestre, 3> periodos{};
    Quadrimestre q = Quadrimestre::daCompetencia(competencia);
    for (int i = escolha; i >= 0; --i) {
        percentuais[std::size_t(i)] = ler(escolha - i);
        periodos[std::size_t(i)] = q;
        q = q.anterior();
    }
    // All three fields are overwritten, so a shorter path leaves zeros in the later blocks instead
    // of percentages from an earlier, longer one.
    v.TrajetoriaPercentualInicio = percentuais[0];
    v.TrajetoriaPercentualP1 = percentuais[1];
    v.TrajetoriaPercentualP2 = percentuais[2];
    QString* exercicios[] = {&v.TrajetoriaExercicio, &v.TrajetoriaExercicioP1, &v.TrajetoriaExercicioP2};
    QString* quadrimestres[] = {&v.TrajetoriaQuadrimestre, &v.TrajetoriaQuadrimestreP1, &v.TrajetoriaQuadrimestreP2};
    // Names beyond escolha are emptied for the same reason: with escolha 0 only the starting block
    // keeps a year and a period.
    for (int i = 0; i < 3; ++i) {
        *exercicios[i] = i <= escolha ? periodos[std::size_t(i)].exercicio() : QString();
        *quadrimestres[i] = i <= escolha ? periodos[std::size_t(i)].legenda() : QString();
    }
}

} // namespace tavrin
