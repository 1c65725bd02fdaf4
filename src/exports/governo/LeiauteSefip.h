#pragma once
// The SEFIP.RE file of the payroll program of the Caixa and the social
// security (the public "Leiaute de Folha de Pagamento", version 8.4): records
// 00 (who delivers), 10 (the company), 30 (one per worker) and 90 (the end),
// each 360 characters ending in "*". The SEFIP program reads fixed byte
// positions, so every text field is written upper case in plain ASCII:
// textoSefip() for free text, nomeSefip() for names and addresses, which the
// program accepts only as letters, digits and single blanks.
#include "core/RecordLayout.h"

namespace tavrin {

inline constexpr int kComprimentoSefip = 360;

// Upper case, accents taken off, every character outside printable ASCII a blank.
QString textoSefip(const QString& texto);
// textoSefip() with only A-Z, 0-9 and single blanks left, no blank at either end.
QString nomeSefip(const QString& texto);

// clang-format off
inline const RecordLayout kSefipRegistro00{QStringLiteral("SEFIP registro 00"), kComprimentoSefip, {
    //  field                                start width kind          source
    {QStringLiteral("TipoRegistro"),            1,   2, Kind::Text,   constant(QStringLiteral("00"))},
    {QStringLiteral("Brancos1"),                3,  51, Kind::Text,   constant({})},
    {QStringLiteral("TipoRemessa"),            54,   1, Kind::Text,   constant(QStringLiteral("1"))},
    {QStringLiteral("TipoInscricaoResp"),      55,   1, Kind::Text,   constant(QStringLiteral("1"))},
    {QStringLiteral("InscricaoResp"),          56,  14, Kind::Text,   column(QStringLiteral("CNPJRESP"))},
    {QStringLiteral("NomeResp"),               70,  30, Kind::Text,   column(QStringLiteral("RAZSOCIALRESP"))},
    {QStringLiteral("NomeContato"),           100,  20, Kind::Text,   column(QStringLiteral("NOMERESP"))},
    {QStringLiteral("Logradouro"),            120,  50, Kind::Text,   column(QStringLiteral("ENDERECORESP"))},
    {QStringLiteral("Bairro"),                170,  20, Kind::Text,   column(QStringLiteral("BAIRRORESP"))},
    {QStringLiteral("Cep"),                   190,   8, Kind::Text,   column(QStringLiteral("CEPRESP"))},
    {QStringLiteral("Cidade"),                198,  20, Kind::Text,   column(QStringLiteral("CIDADERESP"))},
    {QStringLiteral("UF"),                    218,   2, Kind::Text,   column(QStringLiteral("UFRESP"))},
    {QStringLiteral("Telefone"),              220,  12, Kind::Number, column(QStringLiteral("TELEFONE"))},
    {QStringLiteral("Email"),                 232,  60, Kind::Text,   column(QStringLiteral("EMAIL"))},
    {QStringLiteral("Competencia"),           292,   6, Kind::Text,   column(QStringLiteral("COMPETENCIA"))},
    {QStringLiteral("CodigoRecolhimento"),    298,   3, Kind::Text,   column(QStringLiteral("CODRECOLHIMENTO"))},
    {QStringLiteral("IndicadorFgts"),         301,   1, Kind::Text,   column(QStringLiteral("INDFGTS"))},
    {QStringLiteral("ModalidadeArquivo"),     302,   1, Kind::Text,   constant(QStringLiteral("1"))},
    {QStringLiteral("DataFgts"),              303,   8, Kind::Date,   column(QStringLiteral("DATAFGTS")), QStringLiteral("ddMMyyyy")},
    {QStringLiteral("IndicadorInss"),         311,   1, Kind::Text,   column(QStringLiteral("INDINSS"))},
    {QStringLiteral("DataInss"),              312,   8, Kind::Date,   column(QStringLiteral("DATAINSS")), QStringLiteral("ddMMyyyy")},
    {QStringLiteral("IndiceAtraso"),          320,   7, Kind::Text,   constant({})},
    {QStringLiteral("TipoInscricao"),         327,   1, Kind::Text,   constant(QStringLiteral("1"))},
    {QStringLiteral("Inscricao"),             328,  14, Kind::Text,   column(QStringLiteral("CNPJ"))},
    {QStringLiteral("Brancos2"),              342,  18, Kind::Text,   constant({})},
    {QStringLiteral("FimLinha"),              360,   1, Kind::Text,   constant(QStringLiteral("*"))},
}};

inline const RecordLayout kSefipRegistro10{QStringLiteral("SEFIP registro 10"), kComprimentoSefip, {
    {QStringLiteral("TipoRegistro"),            1,   2, Kind::Text,   constant(QStringLiteral("10"))},
    {QStringLiteral("TipoInscricao"),           3,   1, Kind::Text,   constant(QStringLiteral("1"))},
    {QStringLiteral("Inscricao"),               4,  14, Kind::Text,   column(QStringLiteral("CNPJ"))},
    {QStringLiteral("Zeros1"),                 18,  36, Kind::Number, constant(QStringLiteral("0"))},
    {QStringLiteral("NomeEmpresa"),            54,  40, Kind::Text,   column(QStringLiteral("RAZSOC"))},
    {QStringLiteral("Logradouro"),             94,  50, Kind::Text,   column(QStringLiteral("ENDERECO"))},
    {QStringLiteral("Bairro"),                144,  20, Kind::Text,   column(QStringLiteral("BAIRRO"))},
    {QStringLiteral("Cep"),                   164,   8, Kind::Text,   column(QStringLiteral("CEP"))},
    {QStringLiteral("Cidade"),                172,  20, Kind::Text,   column(QStringLiteral("CIDADE"))},
    {QStringLiteral("UF"),                    192,   2, Kind::Text,   column(QStringLiteral("UF"))},
    {QStringLiteral("Telefone"),              194,  12, Kind::Number, column(QStringLiteral("TELEFONE"))},
    {QStringLiteral("AlteracaoEndereco"),     206,   1, Kind::Text,   constant(QStringLiteral("N"))},
    {QStringLiteral("Cnae"),                  207,   7, Kind::Text,   column(QStringLiteral("CODATIVIDADE"))},
    {QStringLiteral("AlteracaoCnae"),         214,   1, Kind::Text,   constant(QStringLiteral("N"))},
    {QStringLiteral("AliquotaRat"),           215,   2, Kind::Number, column(QStringLiteral("RAT"))},
    {QStringLiteral("Centralizacao"),         217,   1, Kind::Text,   constant(QStringLiteral("0"))},
    {QStringLiteral("Simples"),               218,   1, Kind::Text,   column(QStringLiteral("OPSIMPLES"))},
    {QStringLiteral("Fpas"),                  219,   3, Kind::Text,   column(QStringLiteral("FPAS"))},
    {QStringLiteral("OutrasEntidades"),       222,   4, Kind::Text,   constant(QStringLiteral("0000"))},
    {QStringLiteral("CodigoGps"),             226,   4, Kind::Text,   column(QStringLiteral("CODGPS"))},
    {QStringLiteral("Filantropia"),           230,   5, Kind::Text,   constant({})},
    {QStringLiteral("SalarioFamilia"),        235,  15, Kind::Number, constant(QStringLiteral("0"))},
    {QStringLiteral("SalarioMaternidade"),    250,  15, Kind::Number, constant(QStringLiteral("0"))},
    {QStringLiteral("Contribuicao13"),        265,  30, Kind::Number, constant(QStringLiteral("0"))},
    {QStringLiteral("Banco"),                 295,   3, Kind::Text,   constant({})},
    {QStringLiteral("Agencia"),               298,   4, Kind::Text,   constant({})},
    {QStringLiteral("Conta"),                 302,   9, Kind::Text,   constant({})},
    {QStringLiteral("Zeros2"),                311,  45, Kind::Number, constant(QStringLiteral("0"))},
    {QStringLiteral("Brancos"),               356,   4, Kind::Text,   constant({})},
    {QStringLiteral("FimLinha"),              360,   1, Kind::Text,   constant(QStringLiteral("*"))},
}};

inline const RecordLayout kSefipRegistro30{QStringLiteral("SEFIP registro 30"), kComprimentoSefip, {
    {QStringLiteral("TipoRegistro"),            1,   2, Kind::Text,   constant(QStringLiteral("30"))},
    {QStringLiteral("TipoInscricao"),           3,   1, Kind::Text,   constant(QStringLiteral("1"))},
    {QStringLiteral("Inscricao"),               4,  14, Kind::Text,   column(QStringLiteral("CNPJ"))},
    {QStringLiteral("TipoInscricaoTomador"),   18,   1, Kind::Text,   constant({})},
    {QStringLiteral("InscricaoTomador"),       19,  14, Kind::Text,   constant({})},
    {QStringLiteral("PisPasep"),               33,  11, Kind::Text,   column(QStringLiteral("PISPASEP"))},
    {QStringLiteral("DataAdmissao"),           44,   8, Kind::Text,   constant({})},
    {QStringLiteral("Categoria"),              52,   2, Kind::Text,   column(QStringLiteral("CATEGORIA"))},
    {QStringLiteral("Nome"),                   54,  70, Kind::Text,   column(QStringLiteral("NOME"))},
    {QStringLiteral("Matricula"),             124,  11, Kind::Text,   constant({})},
    {QStringLiteral("NumeroCtps"),            135,   7, Kind::Text,   constant({})},
    {QStringLiteral("SerieCtps"),             142,   5, Kind::Text,   constant({})},
    {QStringLiteral("DataOpcao"),             147,   8, Kind::Text,   constant({})},
    {QStringLiteral("DataNascimento"),        155,   8, Kind::Text,   constant({})},
    {QStringLiteral("Cbo"),                   163,   5, Kind::Text,   column(QStringLiteral("CBO"))},
    {QStringLiteral("Remuneracao"),           168,  15, Kind::Money,  column(QStringLiteral("VALOR"))},
    {QStringLiteral("Remuneracao13"),         183,  15, Kind::Number, constant(QStringLiteral("0"))},
    {QStringLiteral("ClasseContribuicao"),    198,   2, Kind::Text,   constant({})},
    {QStringLiteral("Ocorrencia"),            200,   2, Kind::Text,   constant({})},
    {QStringLiteral("ValorDescontado"),       202,  15, Kind::Number, constant(QStringLiteral("0"))},
    {QStringLiteral("BaseContribuicao"),      217,  15, Kind::Number, constant(QStringLiteral("0"))},
    {QStringLiteral("Base13Movimento"),       232,  15, Kind::Number, constant(QStringLiteral("0"))},
    {QStringLiteral("Base13Competencia"),     247,  15, Kind::Number, constant(QStringLiteral("0"))},
    {QStringLiteral("Brancos"),               262,  98, Kind::Text,   constant({})},
    {QStringLiteral("FimLinha"),              360,   1, Kind::Text,   constant(QStringLiteral("*"))},
}};

inline const RecordLayout kSefipRegistro90{QStringLiteral("SEFIP registro 90"), kComprimentoSefip, {
    {QStringLiteral("TipoRegistro"),            1,   2, Kind::Text,   constant(QStringLiteral("90"))},
    {QStringLiteral("MarcaFinal"),              3,  51, Kind::Text,   constant(QString(51, u'9'))},
    {QStringLiteral("Brancos"),                54, 306, Kind::Text,   constant({})},
    {QStringLiteral("FimLinha"),              360,   1, Kind::Text,   constant(QStringLiteral("*"))},
}};
// clang-format on

} // namespace tavrin
