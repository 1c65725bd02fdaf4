#include "kit/RotulosColunas.h"

#include <QHash>
#include <QStringList>

namespace tavrin {

namespace {

const QHash<QString, QString>& rotulosConhecidos()
{
    static const QHash<QString, QString> r{
        {QStringLiteral("CODIGO"), QStringLiteral("Código")},
        {QStringLiteral("NOME"), QStringLiteral("Nome")},
        {QStringLiteral("DESCR"), QStringLiteral("Descrição")},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
        {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
        {QStringLiteral("CPFCNPJ"), QStringLiteral("CPF/CNPJ")},
        {QStringLiteral("CNPJ"), QStringLiteral("CNPJ")},
        {QStringLiteral("CPF"), QStringLiteral("CPF")},
        {QStringLiteral("DATA"), QStringLiteral("Data")},
        {QStringLiteral("DATACAD"), QStringLiteral("Data de Cadastro")},
        {QStringLiteral("VALOR"), QStringLiteral("Valor")},
        {QStringLiteral("NUMERO"), QStringLiteral("Número")},
        {QStringLiteral("ORGAO"), QStringLiteral("Orgão")},
        {QStringLiteral("UNIDADE"), QStringLiteral("Unidade")},
        {QStringLiteral("FUNCAO"), QStringLiteral("Função")},
        {QStringLiteral("SUBFUNCAO"), QStringLiteral("Subfunção")},
        {QStringLiteral("PROGRAMA"), QStringLiteral("Programa")},
        {QStringLiteral("ACAO"), QStringLiteral("Ação")},
        {QStringLiteral("NDESP"), QStringLiteral("Natureza da Despesa")},
        {QStringLiteral("FONTE"), QStringLiteral("Fonte")},
        {QStringLiteral("UND_GESTORA"), QStringLiteral("Unidade Gestora")},
        {QStringLiteral("RAZSOC"), QStringLiteral("Razão Social")},
        {QStringLiteral("FORNECEDOR"), QStringLiteral("Fornecedor")},
        {QStringLiteral("CREDOR"), QStringLiteral("Credor")},
        {QStringLiteral("NEMP"), QStringLiteral("Empenho")},
        {QStringLiteral("EMPENHO"), QStringLiteral("Empenho")},
        {QStringLiteral("MMAA"), QStringLiteral("Competência")},
        {QStringLiteral("OPERADOR"), QStringLiteral("Operador")},
        {QStringLiteral("ANO"), QStringLiteral("Ano")},
        {QStringLiteral("MES"), QStringLiteral("Mês")},
        {QStringLiteral("SALDO"), QStringLiteral("Saldo")},
        {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
        {QStringLiteral("CONTA"), QStringLiteral("Conta")},
        {QStringLiteral("BANCO"), QStringLiteral("Banco")},
        {QStringLiteral("AGENCIA"), QStringLiteral("Agência")},
        {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
        {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
        {QStringLiteral("UF"), QStringLiteral("UF")},
        {QStringLiteral("CEP"), QStringLiteral("CEP")},
        {QStringLiteral("EMAIL"), QStringLiteral("E-mail")},
        {QStringLiteral("OBS"), QStringLiteral("Observação")},
        {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação")},
        {QStringLiteral("SITUACAO"), QStringLiteral("Situação")},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
        {QStringLiteral("RECEITA"), QStringLiteral("Receita")},
        {QStringLiteral("NREC"), QStringLiteral("Receita")},
        {QStringLiteral("TIPOCREDOR"), QStringLiteral("1-Fis / 2-Jur")},
        {QStringLiteral("PISPASEP"), QStringLiteral("PIS/PASEP")},
        {QStringLiteral("CONTABIL_PCASP"), QStringLiteral("Contábil PCASP")},
        {QStringLiteral("GRUPOPCASP"), QStringLiteral("Grupo PCASP")},
        {QStringLiteral("CODCONTA"), QStringLiteral("Conta Contábil")},
        {QStringLiteral("EXTRAORC"), QStringLiteral("Extraorçamentária")},
        {QStringLiteral("RPEXERCICIO"), QStringLiteral("R.P. do Exercício")},
        {QStringLiteral("ACEITALAN"), QStringLiteral("Aceita Lançamento")},
        {QStringLiteral("CPFRESP"), QStringLiteral("CPF do Responsável")},
        {QStringLiteral("NOMERESUMIDO"), QStringLiteral("Nome Resumido")},
    };
    return r;
}

// "MM_DATABASE" -> "Mm Database".
QString tituloDoNome(const QString& nome)
{
    QStringList palavras;
    for (const QString& p : nome.split(u'_', Qt::SkipEmptyParts))
        palavras << p.left(1).toUpper() + p.mid(1).toLower();
    return palavras.join(u' ');
}

} // namespace

QString rotuloColuna(const QString& coluna)
{
    const QString nome = coluna.trimmed().toUpper();
    if (const auto i = rotulosConhecidos().constFind(nome); i != rotulosConhecidos().cend())
        return *i;
    // "DATA_PAGAMENTO", "DATAPAG", "VALOR_EMP", "VL_PAGO": the kind first, then the rest of the name.
    for (const auto& [prefixo, rotulo] : {std::pair{QStringLiteral("DATA"), QStringLiteral("Data")},
                                          std::pair{QStringLiteral("VALOR"), QStringLiteral("Valor")},
                                          std::pair{QStringLiteral("VL_"), QStringLiteral("Valor")}}) {
        if (nome.startsWith(prefixo) && nome.size() > prefixo.size()) {
            QString resto = nome.mid(prefixo.size());
            while (resto.startsWith(u'_'))
                resto.remove(0, 1);
            if (!resto.isEmpty())
                return rotulo + u' ' + rotuloColuna(resto);
        }
    }
    return tituloDoNome(nome);
}

bool colunaDeDocumento(const QString& coluna)
{
    const QString nome = coluna.toUpper();
    return nome.contains(QLatin1String("CPF")) || nome.contains(QLatin1String("CNPJ"));
}

} // namespace tavrin
