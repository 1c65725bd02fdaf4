#include "GeradorAno.h"

#include "CadastrosAno.h"
#include "DespesasFiscaisAno.h"
#include "DocumentosCaixaAno.h"
#include "EducacaoFiscalAno.h"
#include "EducacaoVaatAno.h"
#include "ExecucaoAno.h"
#include "FontesCobertasAno.h"
#include "Insercao.h"
#include "LdoAberturaAno.h"
#include "LimitesCumpridosAno.h"
#include "PatrimonioAno.h"
#include "ReceitasFiscaisAno.h"
#include "RestosFiscaisAno.h"
#include "SaudeAdicionalAno.h"
#include "SaudeFiscalAno.h"
#include "Sorteio.h"

#include "db/Database.h"

#include <stdexcept>

namespace tavrin::gerador {

ParametrosGeracao ParametrosGeracao::pequeno(std::uint64_t semente)
{
    ParametrosGeracao p;
    p.semente = semente;
    p.movimentos = 400;
    p.cidadeCompleta = false;
    return p;
}

ParametrosGeracao ParametrosGeracao::grande(std::uint64_t semente)
{
    ParametrosGeracao p;
    p.semente = semente;
    p.movimentos = 300000;
    p.cidadeCompleta = true;
    return p;
}

ResumoGeracao gerarAno(db::Database& banco, const ParametrosGeracao& p, const Progresso& progresso)
{
    if (p.movimentos < 100)
        throw std::invalid_argument("gerarAno: pelo menos 100 movimentos");
    if (p.ano < kPrimeiroAnoGerado || p.ano > kUltimoAnoGerado)
        throw std::invalid_argument(QStringLiteral("O gerador escreve os exercícios de %1 a %2 (as fontes e a "
                                                   "receita desses anos); o exercício %3 não")
                                        .arg(kPrimeiroAnoGerado)
                                        .arg(kUltimoAnoGerado)
                                        .arg(p.ano)
                                        .toStdString());
    ResumoGeracao r;
    banco.atomically([&](db::Transaction& t) {
        Sorteio s(p.semente);
        ModeloAno m;
        montarCadastros(m, s, p, std::max(30, p.movimentos / 100));
        gravarCadastros(m, banco, t, r);
        ExecucaoAno execucao(m, s, banco, t, r, progresso);
        execucao.executar(p.movimentos);
        gravarOrcamento(m, banco, t, execucao.arrecadadoPorReceitaFonte(), s, r);
        if (p.receitasFiscais)
            gravarReceitasFiscais(m, banco, t, p.semente, r);
        if (p.receitasFiscais)
            gravarRestosFiscais(m, banco, t, p.semente, r);
        if (p.receitasFiscais)
            gravarDespesasFiscais(m, banco, t, r);
        if (p.receitasFiscais)
            gravarEducacaoFiscal(m, banco, t, p.semente, r);
        if (p.receitasFiscais)
            gravarSaudeFiscal(m, banco, t, p.semente, r);
        if (p.receitasFiscais)
            gravarEducacaoVaat(m, banco, t, p.semente, r);
        if (p.receitasFiscais)
            gravarSaudeAdicional(m, banco, t, p.semente, r);
        // After every receipt of the year: a fifth of each base's.
        if (p.receitasFiscais)
            gravarDeducoesFundeb(m, banco, t, p.semente, r);
        // Every appropriation and deduction written: each fonte gets what
        // pays for it (from revenue no FUNDEB deduction follows).
        cobrirFontes(m, banco, t, p.semente, r);
        // What the health, education and FUNDEB minimums still lack (seldom
        // anything), and then the revenue that pays for it.
        cobrirFontes(m, banco, t, p.semente, r, cumprirLimites(m, banco, t, r));
        // Every receipt written: the loans received are debts the register knows.
        if (p.receitasFiscais)
            registrarEmprestimosRecebidos(m, banco, t, QString::fromLatin1(kReceitaOperacaoCredito), r);
        gravarAberturasPatrimoniais(m, banco, t, r);
        equilibrarOrcamento(banco, t, m.ano);
        // Last: the LDO goals repeat the budget as the fiscal rows left it.
        gravarLdo(m, banco, t, p.semente, r);
        fixarValorLeiOrcamentaria(banco, t, m.ano);
        gravarMovimentoAnterior(m, banco, t, p.semente, r);
        escreverTextosDaTesouraria(banco, t);
        // What the decrees' supplementation by the surplus is held to.
        registrarSuperavitAnterior(banco, t);
        // The fiscal additions number their cash rows after the highest ID.
        alinharSequencias(banco, t);
    });
    return r;
}

} // namespace tavrin::gerador
