#include "accounting/lancamentos/EscritorLancamentos.h"

#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "core/Competencia.h"

namespace tavrin {

namespace {

// One marker per column, bound by position: the writer binds 28 values per
// line, hundreds of thousands of times in a large year.
const QString kSqlInserirLinha = QStringLiteral(R"(
insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, REFERENCIA, DC, VALOR, EXTRA,
                           PCONTAS, PCONTAS_EXTRA, MMAA, PAR, UND_GESTORA, DIARIO_FIN, CLASSIFIC_DO, MSC_PO, MSC_FP,
                           MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_VALIDADO)
values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))");

constexpr std::int64_t kBloco = 1000000;
// Ordinary lines stop below MM900000, where the opening and closing lines of
// the same month start.
constexpr std::int64_t kInicioAberturaEncerramento = 900000;

bool contaValida(const QString& conta)
{
    if (conta.size() != 9)
        return false;
    for (QChar c : conta)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

db::Value textoOuNulo(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}

db::Value inteiroOuNulo(const std::optional<int>& v)
{
    return v ? db::Value(*v) : db::Value();
}

} // namespace

EscritorLancamentos::EscritorLancamentos(db::Database& banco, db::Transaction& t, const FontesLancamentos& fontes,
                                         int ano, bool apenasAberturaEncerramento, const ItensMscPorConta* itensMsc)
    : fontes_(fontes),
      ano_(ano),
      aberturaEncerramento_(apenasAberturaEncerramento),
      itensMsc_(itensMsc),
      insercao_(banco, &t)
{
    insercao_.setSql(kSqlInserirLinha);
}

void EscritorLancamentos::iniciarMes(int mes)
{
    const std::int64_t base = mes * kBloco;
    numero_ = diario_ = base + (aberturaEncerramento_ ? kInicioAberturaEncerramento : 0);
    limite_ = base + (aberturaEncerramento_ ? kBloco - 1 : kInicioAberturaEncerramento - 1);
    par_ = aberturaEncerramento_ ? 90000 : 1;
    mmaa_ = Competencia(mes, ano_).mmaaaa();
    origem_.clear();
}

void EscritorLancamentos::novoDocumento(const QString& origem)
{
    ++diario_;
    origem_ = origem;
}

void EscritorLancamentos::escreverPar(const ParLancamento& par)
{
    // The opening and closing run deleted only opening and closing lines:
    // the movement lines of the same documents are still in the journal.
    if (aberturaEncerramento_ && par.tpMovimento == 2)
        return;
    for (const QString& conta : {par.debito.conta, par.credito.conta}) {
        if (!contaValida(conta))
            throw FalhaLancamento(QStringLiteral("conta contábil \"") + conta +
                                  QStringLiteral("\" não é um código PCASP de nove dígitos"));
        if (fontes_.contaSintetica(conta))
            throw FalhaLancamento(QStringLiteral("conta contábil ") + conta +
                                  QStringLiteral(" não aceita lançamentos no plano do exercício"));
        // A line the year's chart does not know reaches no statement, no MSC
        // and no trial balance description.
        if (!fontes_.atributoConta(conta))
            throw FalhaLancamento(QStringLiteral("conta contábil ") + conta +
                                  QStringLiteral(" não está no plano de contas do exercício"));
    }
    if (numero_ + 2 > limite_)
        throw FalhaLancamento(QStringLiteral("o mês ") + mmaa_ + QStringLiteral(" passou do limite de lançamentos"));
    escreverLinha(par, par.debito, 1);
    escreverLinha(par, par.credito, 2);
    ++par_;
}

void EscritorLancamentos::escreverLinha(const ParLancamento& par, const LadoPar& lado, int dc)
{
    InformacoesMSC msc = par.msc;
    msc.FP = lado.fp;
    msc.DC = lado.dc;
    if (lado.chaveDaDotacao) {
        msc.FR = msc.FR.left(4);
        msc.CF.clear();
        if (!msc.ND.isEmpty())
            msc.ND = msc.ND.left(6) + QStringLiteral("00");
    }
    msc = normalizarInformacoesMSC(msc, ano_, fontes_.atributoConta(lado.conta));
    db::Value validado;
    if (itensMsc_ && !itensMsc_->pendentes.contains(lado.conta)) {
        const int itens = itensMsc_->itens.value(lado.conta, kTodosItensMSC);
        msc = manterItensMSC(msc, itens);
        validado = itens;
    }
    const auto& proprias = dc == 1 ? par.pcontasDebito : par.pcontasCredito;
    ++numero_;
    const db::Value valores[] = {db::Value(static_cast<long long>(numero_)),
                                 lado.conta,
                                 par.data,
                                 par.tipo,
                                 par.tpMovimento,
                                 lado.historico,
                                 textoOuNulo(lado.referencia),
                                 dc,
                                 par.valor,
                                 par.extra,
                                 inteiroOuNulo(proprias ? proprias->pcontas : par.pcontas),
                                 inteiroOuNulo(proprias ? proprias->pcontasExtra : par.pcontasExtra),
                                 par.mmaa.isEmpty() ? mmaa_ : par.mmaa,
                                 par_,
                                 textoOuNulo(par.undGestora),
                                 db::Value(static_cast<long long>(diario_)),
                                 textoOuNulo(par.classificDo),
                                 textoOuNulo(msc.PO),
                                 textoOuNulo(msc.FP),
                                 textoOuNulo(msc.DC),
                                 textoOuNulo(msc.FR),
                                 textoOuNulo(msc.CF),
                                 textoOuNulo(msc.NR),
                                 textoOuNulo(msc.ND),
                                 textoOuNulo(msc.FS),
                                 textoOuNulo(msc.AI),
                                 textoOuNulo(msc.ES),
                                 validado};
    int i = 0;
    for (const db::Value& v : valores)
        insercao_.bind(i++, v);
    insercao_.exec();
}

} // namespace tavrin
