// anexo16, the funded debt, from the group-22 accounts of TBPCONTAS and
// their stored balances; anexo17, the floating debt, and quadro04, the
// resources not consigned in the budget, from the rows their statements
// leave in TBREL01 for the operator, deleted again when the block ends.
#include "exports/siai/xml/BlocosDividaRestos.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "db/Query.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "exports/siai/xml/LinhasTrabalhoXML.h"
#include "exports/siai/xml/TabelaValoresXML.h"
#include "office/DocumentoXML.h"
#include "statements/divida/AnexosDividaFlutuante.h"

#include <array>

namespace tavrin {

namespace {

// ---- anexo16 ----

// Accounts of group 22 outside the two groups the statement leaves out.
const QString kSqlContasDividaFundada = QStringLiteral(R"(
select CONTABIL_PCASP, DESCRICAO, VANOD, VANOC, VALORANTD, VALORANTC, DEBITO, CREDITO, VCANCELAMENTODEB
  from TBPCONTAS
 where substring(CONTABIL_PCASP from 1 for 2) = '22'
   and substring(CONTABIL_PCASP from 1 for 5) not in ('22891', '22721')
 order by CONTABIL_PCASP, CODIGO)");

const QString kContaINSS = QStringLiteral("221450101");
const QString kContaINSSParcelada = QStringLiteral("221430101");
const QString kContaFGTS = QStringLiteral("221410300");

struct ContaDivida {
    QString conta, descricao;
    Currency saldoAnterior, emissao, pagamento, cancelamento;
};

std::vector<ContaDivida> lerContasDivida(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(kSqlContasDividaFundada);
    q.open();
    std::vector<ContaDivida> r;
    for (const auto& l : q.rows())
        r.push_back({textoCampo(l[0]), l[1].asString(), l[3].asCurrency() - l[2].asCurrency(),
                     l[5].asCurrency() + l[7].asCurrency(), l[4].asCurrency() + l[6].asCurrency(), l[8].asCurrency()});
    return r;
}

void obrigacao(pugi::xml_node pai, const char* nome, const ContaDivida* c)
{
    const ContaDivida zero;
    const ContaDivida& v = c ? *c : zero;
    pugi::xml_node o = pai.append_child(nome);
    escreverValor(o, "valorAutorizacaoEmissao", Currency());
    escreverValor(o, "valorSaldoExercicioAnterior", v.saldoAnterior);
    escreverValor(o, "valorMovimentoEmissao", v.emissao);
    escreverValor(o, "valorMovimentoPagamento", v.pagamento);
    escreverValor(o, "valorMovimentoCancelamento", v.cancelamento);
}

const ContaDivida* primeira(const std::vector<ContaDivida>& contas, const QString& conta)
{
    for (const ContaDivida& c : contas)
        if (c.conta == conta)
            return &c;
    return nullptr;
}

// ---- anexo17 and quadro04 ----

struct LinhaDemonstrativo {
    QString referencia1, referencia2, desc0;
    std::array<Currency, 4> valores{}; // VALOR01 to VALOR04
};

std::vector<LinhaDemonstrativo> lerDemonstrativo(db::Database& banco, const LinhasTrabalho& l, const char* filtro)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select REFERENCIA1, REFERENCIA2, DESC0, VALOR01, VALOR02, VALOR03, VALOR04 from TBREL01 "
                            "where REL = :rel and OPERADOR = :operador and %1 order by TIPO, SIT")
                 .arg(QLatin1String(filtro)));
    q.bind(l.params());
    q.open();
    std::vector<LinhaDemonstrativo> r;
    for (const auto& x : q.rows())
        r.push_back({textoCampo(x[0]),
                     textoCampo(x[1]),
                     x[2].asString(),
                     {x[3].asCurrency(), x[4].asCurrency(), x[5].asCurrency(), x[6].asCurrency()}});
    return r;
}

void quatroValores(pugi::xml_node pai, const Currency& saldo, const Currency& inscricao, const Currency& pagamento,
                   const Currency& cancelamento)
{
    escreverValor(pai, "saldoExercicioAnterior", saldo);
    escreverValor(pai, "movimentoExercicioInscricao", inscricao);
    escreverValor(pai, "movimentoExercicioPagamento", pagamento);
    escreverValor(pai, "movimentoExercicioCancelamento", cancelamento);
}

const QString kNadaRegistrar = QStringLiteral("Nada a Registrar");

void restosAnexo17(pugi::xml_node pai, const std::vector<LinhaDemonstrativo>& linhas, const char* elemento,
                   bool processados)
{
    for (const LinhaDemonstrativo& l : linhas) {
        pugi::xml_node r = pai.append_child(elemento);
        folhaXML(r, "exercicio", l.referencia1.left(4));
        // A processed cancellation is stored negative and sent positive;
        // a not-processed one keeps its sign.
        quatroValores(r, l.valores[0], l.valores[1], l.valores[2], processados ? l.valores[3].abs() : l.valores[3]);
    }
}

void nadaRegistrar(pugi::xml_node pai, const char* lista, const char* elemento)
{
    pugi::xml_node e = pai.append_child(lista).append_child(elemento);
    folhaXML(e, "descricao", kNadaRegistrar);
    quatroValores(e, {}, {}, {}, {});
}

// quadro04's accounts of one kind; without any, the one empty element the
// court's layout asks for.
void contasQuadro04(pugi::xml_node pai, const std::vector<LinhaDemonstrativo>& linhas, const char* elemento, bool ativo)
{
    auto escrever = [&](const QString& descricao, const Currency& saldo, const Currency& acrescimo,
                        const Currency& baixas) {
        pugi::xml_node e = pai.append_child(elemento);
        folhaXML(e, "descricao", descricao);
        escreverValor(e, "saldoExercicioAnterior", saldo);
        escreverValor(e, "acrescimo", acrescimo);
        escreverValor(e, "baixas", baixas);
    };
    if (linhas.empty())
        escrever({}, {}, {}, {});
    for (const LinhaDemonstrativo& l : linhas)
        escrever(l.desc0, ativo ? l.valores[0] - l.valores[1] : l.valores[1] - l.valores[0], l.valores[3],
                 l.valores[2]);
}

void unidadeQuadro04(pugi::xml_node exercicio, const Currency& saldo, const Currency& acrescimo, const Currency& baixas)
{
    pugi::xml_node u = exercicio.append_child("unidadesQ04").append_child("unidadeQ04");
    folhaXML(u, "codigoUnidade", ctx().UnidadeGestora);
    folhaXML(u, "nomeUnidade", ctx().NomeMunicipio);
    escreverValor(u, "saldoExercicioAnterior", saldo);
    escreverValor(u, "acrescimo", acrescimo);
    escreverValor(u, "baixas", baixas);
}

} // namespace

void GerarXMLAnexo16_DividaFundada(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    const std::vector<ContaDivida> contas = lerContasDivida(c.banco);
    pugi::xml_node dados = bloco.append_child("anexoDados16");

    const ContaDivida* inss = primeira(contas, kContaINSS);
    obrigacao(dados, "obrigacaoINSSA16", inss ? inss : primeira(contas, kContaINSSParcelada));
    obrigacao(dados, "obrigacaoFGTSA16", primeira(contas, kContaFGTS));
    for (const char* nome : {"obrigacaoPASEPA16", "obrigacaoPrevidenciaA16", "precatoriosTJA16", "precatoriosTRTA16",
                             "rpvsA16", "obrigacaoEnergiaA16"})
        obrigacao(dados, nome, nullptr);

    bool saneamento = false;
    for (const ContaDivida& conta : contas)
        if (conta.descricao.contains(kCredorSaneamento, Qt::CaseSensitive)) {
            obrigacao(dados, "obrigacaoSaneamentoA16", &conta);
            saneamento = true;
        }
    if (!saneamento)
        obrigacao(dados, "obrigacaoSaneamentoA16", nullptr);

    // Every other account, the three of INSS and FGTS left out whichever
    // of them was written.
    pugi::xml_node outras;
    for (const ContaDivida& conta : contas) {
        if (conta.conta == kContaINSS || conta.conta == kContaINSSParcelada || conta.conta == kContaFGTS)
            continue;
        if (!outras)
            outras = dados.append_child("outrasObrigacoesA16");
        if (conta.descricao.contains(kCredorSaneamento, Qt::CaseSensitive))
            continue;
        pugi::xml_node o = outras.append_child("outraObrigacaoA16");
        folhaXML(o, "descricao", conta.descricao);
        escreverValor(o, "valorAutorizacaoEmissao", Currency());
        escreverValor(o, "valorSaldoExercicioAnterior", conta.saldoAnterior);
        escreverValor(o, "valorMovimentoEmissao", conta.emissao);
        escreverValor(o, "valorMovimentoPagamento", conta.pagamento);
        escreverValor(o, "valorMovimentoCancelamento", conta.cancelamento);
    }
}

void GerarXMLAnexo17_DividaFlutuante(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    LinhasTrabalho l(c, kRelAnexo17, [&] {
        GerarAnexo17_DividaFlutuante(c.banco, kRelAnexo17, c.p.unidades, c.p.limite(), c.p.operador);
    });
    const auto processados =
        lerDemonstrativo(c.banco, l, "TIPO = '0001' and substring(REFERENCIA1 from 5 for 1) = 'S'");
    const auto naoProcessados =
        lerDemonstrativo(c.banco, l, "TIPO = '0001' and substring(REFERENCIA1 from 5 for 1) = 'N'");
    const auto outros = lerDemonstrativo(c.banco, l, "TIPO = '0002'");

    pugi::xml_node dados = bloco.append_child("anexoDados17");
    pugi::xml_node restos = dados.append_child("restosPagarA17");
    restosAnexo17(restos.append_child("restosPagarProcessadosA17"), processados, "restoPagarProcessadoA17", true);
    restosAnexo17(restos.append_child("restosPagarNaoProcessadosA17"), naoProcessados, "restoPagarNaoProcessadoA17",
                  false);

    pugi::xml_node servico = dados.append_child("servicoDividaPagarA17");
    quatroValores(servico.append_child("principalA17"), {}, {}, {}, {});
    quatroValores(servico.append_child("jurosEncargosA17"), {}, {}, {}, {});
    nadaRegistrar(dados, "depositosA17", "depositoA17");
    nadaRegistrar(dados, "debitosTesourariaA17", "debitoTesourariaA17");

    pugi::xml_node lista = dados.append_child("outrosA17");
    for (const LinhaDemonstrativo& o : outros) {
        pugi::xml_node e = lista.append_child("outroA17");
        folhaXML(e, "descricao", o.desc0);
        quatroValores(e, o.valores[0], o.valores[1], o.valores[2], o.valores[3]);
    }
    l.apagar();
}

void GerarXMLQuadro04_RecursosNaoConsignados(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    LinhasTrabalho l(c, kRelAnexoXX, [&] {
        GerarAnexoXX_RecursosNaoConsignados(c.banco, kRelAnexoXX, c.p.unidades, c.p.limite(), c.p.operador);
    });
    const auto ativos = lerDemonstrativo(c.banco, l, "TIPO = '0002' and substring(REFERENCIA2 from 1 for 1) = '1'");
    const auto restos = lerDemonstrativo(c.banco, l, "TIPO = '0001'");
    const auto passivos = lerDemonstrativo(c.banco, l, "TIPO = '0002' and substring(REFERENCIA2 from 1 for 1) = '2'");

    pugi::xml_node dados = bloco.append_child("quadroDados04");
    contasQuadro04(dados.append_child("aplicacoesOutrosValoresQ04"), ativos, "aplicacaoOutroValorQ04", true);

    // One unit per exercise of inscription, every row of it summed
    // (processed and not processed together), exercises ascending.
    struct Totais {
        Currency saldo, acrescimo, baixas;
    };
    std::map<QString, Totais> porExercicio;
    for (const LinhaDemonstrativo& r : restos) {
        Totais& t = porExercicio[r.referencia1.left(4)];
        t.saldo += r.valores[1] - r.valores[0];
        t.acrescimo += r.valores[3];
        t.baixas += r.valores[2];
    }
    pugi::xml_node exercicios = dados.append_child("origensRestosPagarQ04").append_child("exerciciosQ04");
    if (porExercicio.empty())
        porExercicio[QString()] = {};
    for (const auto& [ano, t] : porExercicio) {
        pugi::xml_node e = exercicios.append_child("exercicioQ04");
        folhaXML(e, "exercicio", ano);
        unidadeQuadro04(e, t.saldo, t.acrescimo, t.baixas);
    }

    contasQuadro04(dados.append_child("origensOutrasObrigacoesQ04"), passivos, "origemOutraObrigacaoQ04", false);
    l.apagar();
}

} // namespace tavrin
