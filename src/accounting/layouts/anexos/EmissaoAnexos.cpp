#include "accounting/layouts/anexos/EmissaoAnexos.h"

#include "accounting/layouts/anexos/ContasAnexoCaixa.h"
#include "accounting/layouts/anexos/TQrRelFinanceiro.h"
#include "accounting/layouts/anexos/TQrRel_AnexoII_DO.h"
#include "accounting/layouts/anexos/TQrRel_AnexoI_II_SaldoContas.h"
#include "accounting/layouts/anexos/TQrRel_AnexoI_RO.h"
#include "accounting/layouts/anexos/TQrRel_ReceitaPrevistaArrecadada.h"
#include "accounting/layouts/anexos/TQr_Emi_DecretoMensalConferencia.h"
#include "accounting/layouts/anexos/TQr_Emi_ResumoRecDespExtra.h"
#include "accounting/layouts/anexos/TQr_Emi_TermoDeConferenciaBancaria.h"
#include "report/PageFrame.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

using namespace report;

namespace {

void titulos(FramedReport& r, const QString& titulo, const QString& subtitulo)
{
    r.frame.dados.tituloRelatorio = titulo;
    r.frame.dados.subtituloRelatorio = subtitulo;
}

void semMovimentacao(const QString& titulo, const SaidaAnexo& saida)
{
    TQr_Emi_SemMovimentacao aviso(titulo);
    saida(preparerOf(aviso), titulo);
}

template <class Layout>
void enviar(Layout& layout, const PedidoAnexo& p, const SaidaAnexo& saida)
{
    titulos(layout, p.tituloRelatorio, p.subtituloRelatorio);
    saida(preparerOf(layout), p.tituloRelatorio);
}

} // namespace

QString subtituloCompetencia(const Competencia& c)
{
    return linhaCompetencia(c.mmaaaa());
}

PacoteAnexos::PacoteAnexos(db::Database& banco, ComposicaoAnexos composicao, const PedidoAnexo& p)
    : totais_(std::make_unique<TotaisAnexosBalancete>())
{
    const bool receita = composicao != ComposicaoAnexos::AnexoII;
    const bool despesa = composicao != ComposicaoAnexos::AnexoI;
    const auto preparar = [&p](FramedReport& r) { titulos(r, p.tituloRelatorio, p.subtituloRelatorio); };
    const auto contas = [&](MembroContasAnexo m) {
        auto r = std::make_unique<ContasAnexoCaixa>(m, *totais_);
        r->setDados(consultaContasAnexo(banco, m, p.competencia, p.escopo));
        preparar(*r);
        return r;
    };
    // Every query runs before the first page is laid out: a failure stops
    // the output before anything is printed.
    saldos_ = std::make_unique<TQrRel_AnexoI_II_SaldoContas>(*totais_);
    saldos_->setDados(consultaSaldoContasAnexo(banco, p.competencia, p.escopo));
    preparar(*saldos_);
    if (receita) {
        ro_ = std::make_unique<TQrRel_AnexoI_RO>(*totais_);
        ro_->setDados(consultaAnexoI_RO(banco, p.competencia, p.escopo, p.versaoReceita));
        preparar(*ro_);
        rt_ = contas(MembroContasAnexo::RT);
        re_ = contas(MembroContasAnexo::RE);
    }
    if (despesa) {
        do_ = std::make_unique<TQrRel_AnexoII_DO>(*totais_);
        do_->setDados(consultaAnexoII_DO(banco, p.competencia, p.escopo));
        preparar(*do_);
        dt_ = contas(MembroContasAnexo::DT);
        de_ = contas(MembroContasAnexo::DE);
    }

    TQrRel_AnexoI_II_SaldoContas* saldos = saldos_.get();
    // The bank balances close each annex with the pass of that annex; in
    // Anexo I A the first copy is cut short above the signatures.
    const auto passagem = [saldos](bool atual, bool completo) -> Preparer {
        return [saldos, atual, completo] {
            saldos->setPassagem(atual, completo);
            return saldos->prepare();
        };
    };
    if (receita) {
        composto_.add(*ro_);
        composto_.add(*rt_);
        composto_.add(*re_);
        composto_.add(passagem(false, composicao == ComposicaoAnexos::AnexoI));
    }
    if (despesa) {
        composto_.add(*do_);
        composto_.add(*dt_);
        composto_.add(*de_);
        composto_.add(passagem(true, true));
    }
}

PacoteAnexos::~PacoteAnexos() = default;

void emitirAnexos(db::Database& banco, ComposicaoAnexos composicao, const PedidoAnexo& pedido, const SaidaAnexo& saida)
{
    PacoteAnexos pacote(banco, composicao, pedido);
    saida(pacote.preparer(), pedido.tituloRelatorio);
}

void emitirReceitaPrevistaArrecadada(db::Database& banco, const PedidoAnexo& p, const SaidaAnexo& saida)
{
    TQrRel_ReceitaPrevistaArrecadada layout;
    layout.setDados(consultaReceitaPrevistaArrecadada(banco, p.competencia, p.escopo, p.versaoReceita));
    enviar(layout, p, saida);
}

void emitirResumoRecDespExtra(db::Database& banco, const PedidoAnexo& p, const SaidaAnexo& saida)
{
    auto linhas = consultaResumoRecDespExtra(banco, p.competencia, p.escopo);
    if (linhas->rowCount() == 0)
        return semMovimentacao(p.tituloRelatorio, saida);
    TQr_Emi_ResumoRecDespExtra layout;
    layout.setDados(linhas);
    enviar(layout, p, saida);
}

void emitirTermoConferenciaBancaria(db::Database& banco, const PedidoAnexo& p, const SaidaAnexo& saida)
{
    const TermoConferencia t = consultaTermoConferencia(banco, p.competencia, p.escopo);
    if (t.contas == 0)
        return semMovimentacao(p.tituloRelatorio, saida);
    TQr_Emi_TermoDeConferenciaBancaria layout;
    layout.setDados(t);
    enviar(layout, p, saida);
}

void emitirDecretoMensalConferencia(db::Database& banco, const PedidoAnexo& p, const SaidaAnexo& saida)
{
    auto linhas = consultaDecretoMensal(banco, p.competencia);
    if (linhas->rowCount() == 0)
        return semMovimentacao(p.tituloRelatorio, saida);
    TQr_Emi_DecretoMensalConferencia layout;
    layout.setDados(linhas);
    enviar(layout, p, saida);
}

void emitirDemonstrativoFinanceiro(db::Database& banco, const Competencia& c, const QStringList& ugs,
                                   const QString& titulo, const QString& subtitulo, const SaidaAnexo& saida)
{
    TQrRelFinanceiro layout;
    layout.setDados(consultaDemonstrativoFinanceiro(banco, c, ugs));
    titulos(layout, titulo, subtitulo);
    saida(preparerOf(layout), titulo);
}

std::optional<PedidoDemonstrativoSagres> pedidoDemonstrativoSagres(const QString& resposta, const Competencia& c)
{
    const QString r = resposta.trimmed();
    if (r.isEmpty() || r == QLatin1String("1"))
        return std::nullopt;
    return PedidoDemonstrativoSagres{kTituloDemonstrativoFinanceiro + c.mmBarraAaaa(), RotuloUnidades(r),
                                     CodigosDaLista(r)};
}

} // namespace tavrin
